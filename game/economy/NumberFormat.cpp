/*
 * Builds number texts from plain digits and adds signs, commas and the decimal point by hand. The
 * three number formats round first and take the sign only if the rounded value is not zero, so
 * -0.001 never shows as minus zero. Values that are not finite all end in FormatN0, which spells
 * them out. FormatComposite stands apart: it puts a text that is already formatted into a
 * template.
 */
#include "game/economy/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace BrindleGames::Utilities::Extentions::NumberFormat {

namespace {

// The digits of a whole, non-negative number. "%.0f" prints no decimal point, so the locale cannot
// reach it.
std::string WholeDigits(double wholeMagnitude) {
    // The largest double has 309 digits, so 400 characters hold any finite value and the
    // terminator.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", wholeMagnitude);
    return buffer;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // The size of a short first group: 1234567 has lead 1 and gets commas before digits 1 and 4,
    // counted from 0, while 123456 has lead 0 and gets one before digit 3.
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && i >= lead && (i - lead) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

} // namespace

std::string FormatN0(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const double whole = std::round(value);
    if (whole == 0.0) {
        return "0";
    }
    return (whole < 0 ? "-" : "") + Grouped(WholeDigits(std::fabs(whole)));
}

std::string FormatHash(double value) {
    if (!std::isfinite(value)) {
        return FormatN0(value);
    }
    const double whole = std::round(value);
    if (whole == 0.0) {
        return "";
    }
    return (whole < 0 ? "-" : "") + WholeDigits(std::fabs(whole));
}

std::string FormatTwoDecimals(double value) {
    if (!std::isfinite(value)) {
        return FormatN0(value);
    }
    // Rounding in hundredths lets a carry reach the whole part: 999.999 becomes 100000 hundredths,
    // so whole is 1000 and cents is 0.
    const double hundredths = std::round(std::fabs(value) * 100.0);
    const double whole = std::floor(hundredths / 100.0);
    const int cents = static_cast<int>(hundredths - whole * 100.0);
    std::string out = (value < 0 && hundredths != 0.0) ? "-" : "";
    out += WholeDigits(whole);
    out += '.';
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

std::string FormatComposite(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("format '" + std::string(format) + "': unmatched '}'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        // A missing '}' leaves item empty, which the check below refuses just like "{}".
        const std::string_view item = close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
        // Takes "{0}", "{0,8}" and "{0:N2}", but refuses "{1}" and "{01}".
        const bool indexZero = !item.empty() && item[0] == '0' &&
                               (item.size() == 1 || item[1] == ',' || item[1] == ':' || item[1] == ' ');
        if (!indexZero) {
            throw std::invalid_argument("format '" + std::string(format) + "': only {0} may be used");
        }
        out += argument;
        // Resumes after the item's own brace, so in "{0}}}" the two that remain are read as one
        // literal '}'.
        i = close;
    }
    return out;
}

} // namespace BrindleGames::Utilities::Extentions::NumberFormat
