/*
 * Collects content problems in a list without repeats and renders each as one log line. Add
 * escapes the three parts before storing them, so later steps can compare, search and log the
 * entries as they are. The printed line is the identity of a problem and is remembered in seen,
 * while items keeps the order of arrival.
 */
#include "engine/content/ContentErrors.h"

#include "engine/core/Log.h"

#include <cstdint>

namespace Engine {

std::string ContentError::ToString() const {
    return file + ": " + (path.empty() ? std::string("/") : path) + ": " + message;
}

std::string EscapeForLog(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Length of the UTF-8 sequence this byte starts, and the smallest code point it may encode
        // (overlong forms are not UTF-8).
        size_t length = 0;
        uint32_t lowest = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2, lowest = 0x80;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3, lowest = 0x800;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4, lowest = 0x10000;
        }
        if (length > 0 && i + length <= text.size()) {
            // Drops the length bits of the lead byte; the loop then adds six bits per following
            // byte. For e2 82 ac the code grows from 0x2 to 0x82 to 0x20ac, the euro sign.
            uint32_t code = c & (0xff >> (length + 1));
            bool valid = true;
            for (size_t k = 1; k < length && valid; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xc0) == 0x80;
                code = (code << 6) | (next & 0x3f);
            }
            // Surrogates (d800 to dfff) and values above 10ffff are not valid UTF-8, even when the
            // bytes have the right form.
            if (valid && code >= lowest && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff)) {
                out.append(text.substr(i, length));
                i += length;
                continue;
            }
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        // A broken sequence gives up just its first byte, so the next byte can still start a valid
        // one.
        ++i;
    }
    return out;
}

void ContentErrors::Add(std::string file, std::string path, std::string message) {
    ContentError e{EscapeForLog(file), EscapeForLog(path), EscapeForLog(message)};
    if (!seen.insert(e.ToString()).second) {
        return;
    }
    items.push_back(std::move(e));
}

void ContentErrors::Append(const ContentErrors& other) {
    for (const auto& e : other.items) {
        // These entries were escaped by the other list's Add, so they are copied as they stand.
        if (seen.insert(e.ToString()).second) {
            items.push_back(e);
        }
    }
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
