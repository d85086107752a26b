// Which characters the game can show: printable ASCII (numbers, scores and names made at run time)
// and every character of every text in the content folder. The baked font holds exactly these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// U+0020..U+007E.
std::vector<uint32_t> PrintableAscii();

// The characters of every string value in the .json files under folder, ascending and without
// repeats. Files that cannot be read or parsed are named in problems (the validator reports the
// details); their characters are left out.
std::vector<uint32_t> ContentCharacters(const std::string& folder, std::vector<std::string>& problems);

// Each string value of a JSON document, with its JSON path, for checks that name what they miss.
struct ContentText {
    std::string file;
    std::string path;
    std::string text;
};
std::vector<ContentText> ContentTexts(const std::string& folder, std::vector<std::string>& problems);

} // namespace Engine
