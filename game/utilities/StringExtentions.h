// Text helpers shared by the registry and the UI.
#pragma once

#include <string_view>

namespace BrindleGames::Utilities::Extentions::StringExtentions {

// The part of a dotted full type name after its last '.', or the whole name when it has none.
inline std::string_view GetLastType(std::string_view fullTypeName) {
    const auto dot = fullTypeName.rfind('.');
    return dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1);
}

} // namespace BrindleGames::Utilities::Extentions::StringExtentions
