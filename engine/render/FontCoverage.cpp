/*
 * Collects the strings in a folder's JSON files and reduces them to a set of code points.
 * ContentTexts finds and parses the files and lets Walk pull out the strings; ContentCharacters
 * decodes those and sorts them. A file that fails is added to problems and the others are still
 * used.
 */
#include "engine/render/FontCoverage.h"

#include "engine/render/FontAtlas.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace Engine {

std::vector<uint32_t> PrintableAscii() {
    std::vector<uint32_t> out;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) {
        out.push_back(c);
    }
    return out;
}

namespace {

// Goes down through arrays and objects, extending the path at each level: "x" in
// {"items":[{"name":"x"}]} is listed as /items/0/name. Keys only go into the path, and numbers,
// booleans and null are passed over.
void Walk(const nlohmann::json& value, const std::string& file, const std::string& path,
          std::vector<ContentText>& out) {
    if (value.is_string()) {
        out.push_back({file, path, value.get<std::string>()});
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Walk(value[i], file, path + "/" + std::to_string(i), out);
        }
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            Walk(item, file, path + "/" + key, out);
        }
    }
}

} // namespace

std::vector<ContentText> ContentTexts(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<ContentText> out;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A folder error ends the search, but the files found before it are still read.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (ec) {
        problems.push_back(folder + ": " + ec.message());
    }
    // The same order on every machine, so that the baked file is the same.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string text;
        std::string problem;
        if (TryReadFile(path, text, problem) != ReadResult::Ok) {
            problems.push_back(path.string() + ": cannot be read");
            continue;
        }
        // The false turns exceptions off, so bad JSON comes back as a discarded value.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            problems.push_back(path.string() + ": not valid JSON");
            continue;
        }
        Walk(doc, std::filesystem::relative(path, folder).generic_string(), "", out);
    }
    return out;
}

std::vector<uint32_t> ContentCharacters(const std::string& folder, std::vector<std::string>& problems) {
    std::vector<uint32_t> out;
    for (const ContentText& t : ContentTexts(folder, problems)) {
        for (uint32_t c : DecodeUtf8(t.text)) {
            // Line breaks lay out, they are not drawn.
            if (c >= 0x20) {
                out.push_back(c);
            }
        }
    }
    // Sorting comes first because unique drops only neighbouring repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace Engine
