// Text helpers shared by the registry and the UI.
#pragma once

#include <string>
#include <string_view>

namespace BrindleGames::Utilities::Extentions::StringExtentions {

// The part of a dotted full type name after its last '.', or the whole name when it has none.
inline std::string_view GetLastType(std::string_view fullTypeName) {
    const auto dot = fullTypeName.rfind('.');
    return dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1);
}

// The text with every `key` replaced by `value` (authored formats such as "Level {level}").
inline std::string ReplaceAll(std::string text, std::string_view key, std::string_view value) {
    if (key.empty()) {
        return text;
    }
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

} // namespace BrindleGames::Utilities::Extentions::StringExtentions
