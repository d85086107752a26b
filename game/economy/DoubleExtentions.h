// Amounts shown short: at most four characters of number and the suffix of its power of 1000.
#pragma once

#include <string>

namespace BrindleGames::Utilities::Extentions::DoubleExtentions {

// Below 1000 the whole number ("N0"); otherwise 1500 -> "1.50k", 123456 -> "123k", 999999 -> "1000k"
// (the rounding reaches 1000 while the power is still 1000^1), 2.5e9 -> "2.50b".
std::string AbbrivateNum(double num);

} // namespace BrindleGames::Utilities::Extentions::DoubleExtentions
