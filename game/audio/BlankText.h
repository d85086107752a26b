// "Empty or white space", the test the audio look-ups and the currency display make of authored text.
// Belongs with the string helpers of game/utilities; kept here until it moves there.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace BrindleGames::AudioSystems {

inline bool IsNullOrWhiteSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

} // namespace BrindleGames::AudioSystems
