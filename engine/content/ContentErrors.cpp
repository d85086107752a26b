#include "engine/content/ContentErrors.h"

#include "engine/core/Log.h"

namespace Engine {

std::string ContentError::ToString() const {
    return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message;
}

void ContentErrors::Add(std::string file, std::string path, std::string message) {
    items.push_back({std::move(file), std::move(path), std::move(message)});
}

void ContentErrors::Append(const ContentErrors& other) {
    items.insert(items.end(), other.items.begin(), other.items.end());
}

bool ContentErrors::Contains(const std::string& fragment) const {
    for (const auto& e : items) {
        if (e.ToString().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void ContentErrors::LogAll() const {
    for (const auto& e : items) {
        Debug::LogError(e.ToString());
    }
}

std::string ContentErrors::ToString() const {
    std::string out;
    for (const auto& e : items) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

} // namespace Engine
