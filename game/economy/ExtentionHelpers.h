// The suffixes of abbreviated amounts, by power of 1000: "k", "m", "b", "t", "q", then "aa" to "zz".
#pragma once

#include <array>
#include <string>

namespace BrindleGames::Utilities::Extentions {

class ExtentionHelpers {
public:
    static constexpr int CurrencyAbbrevationCount = 5 + 26 * 26;
    // Built on first use; entry e - 1 is the suffix of 1000^e.
    static const std::array<std::string, CurrencyAbbrevationCount>& CURRENCY_ABBREVATIONS();
};

} // namespace BrindleGames::Utilities::Extentions
