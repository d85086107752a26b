/*
 * Shortens an amount by dividing it by a power of 1000, cutting the two-decimal text to four
 * characters and appending that power's suffix from a table built once.
 */
#include "game/economy/DoubleExtentions.h"

#include "game/economy/ExtentionHelpers.h"
#include "game/economy/NumberFormat.h"

#include <cmath>

namespace BrindleGames::Utilities::Extentions {

const std::array<std::string, ExtentionHelpers::CurrencyAbbrevationCount>& ExtentionHelpers::CURRENCY_ABBREVATIONS() {
    static const auto table = [] {
        std::array<std::string, CurrencyAbbrevationCount> t;
        const char* named[] = {"k", "m", "b", "t", "q"};
        int i = 0;
        for (const char* n : named) {
            t[static_cast<size_t>(i++)] = n;
        }
        // The letter pairs follow the five named suffixes, so entry 5 is "aa", the suffix of
        // 1000^6, and the last is "zz".
        for (char first = 'a'; first <= 'z'; ++first) {
            for (char second = 'a'; second <= 'z'; ++second) {
                t[static_cast<size_t>(i++)] = std::string{first, second};
            }
        }
        return t;
    }();
    return table;
}

namespace DoubleExtentions {

std::string AbbrivateNum(double num) {
    // NaN compares false with everything; it shows as the whole-number format does.
    if (!(num >= 1000.0) || std::isinf(num)) {
        return NumberFormat::FormatN0(num);
    }
    // The natural log over that of 1000, cut to an int, gives the power: 2.5e9 gives 3.13, so 3
    // and "b". The largest double gives 102, well inside the table.
    int e = static_cast<int>(std::log(num) / 6.907755278982137);
    // The quotient of two rounded logarithms may fall a hair short of a whole power.
    if (e < 1) {
        e = 1;
    }
    const double scaled = num / std::pow(1000.0, e);
    // 123.456 becomes "123.46", then "123.", hence the trimming of dots below.
    std::string s = NumberFormat::FormatTwoDecimals(scaled).substr(0, 4);
    const size_t first = s.find_first_not_of('.');
    const size_t last = s.find_last_not_of('.');
    s = first == std::string::npos ? std::string{} : s.substr(first, last - first + 1);
    return s + ExtentionHelpers::CURRENCY_ABBREVATIONS()[static_cast<size_t>(e - 1)];
}

} // namespace DoubleExtentions

} // namespace BrindleGames::Utilities::Extentions
