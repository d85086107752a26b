// The few .NET-style number formats the currency display uses, always with '.' as the decimal point
// and ',' between groups of three digits, whatever the machine's locale.
#pragma once

#include <string>
#include <string_view>

namespace BrindleGames::Utilities::Extentions::NumberFormat {

// "N0": the whole number nearest to value (halves away from zero), digits grouped: 1234567 -> "1,234,567".
std::string FormatN0(double value);
// "#": the same without groups; a value that rounds to 0 gives the empty string.
std::string FormatHash(double value);
// "0.00": two decimals, halves away from zero: 999.999 -> "1000.00".
std::string FormatTwoDecimals(double value);
// A composite format with one argument: every "{0}" (with any ",alignment" or ":format" part, which
// a text argument ignores) becomes argument, "{{" and "}}" stand for braces. Throws
// std::invalid_argument for a brace that opens no valid item.
std::string FormatComposite(std::string_view format, std::string_view argument);

} // namespace BrindleGames::Utilities::Extentions::NumberFormat
