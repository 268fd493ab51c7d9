/*
 * Turns numbers into text and fits text to column widths. The number functions produce their
 * digits first and then pass through one justifying step, which pads but never cuts; only fit_left
 * and fit_right shorten a text. Digits come from std::to_chars or std::to_string, so the locale
 * has no say in them.
 */
#include "console/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace faunarc {
namespace {

constexpr int widest_number = 20;

std::string justified_number(std::string_view digits, int width) {
    // The cap limits the blanks, not the digits: a width of 30 gives a field of 20, and a number
    // of 25 digits stays whole.
    return right_justified(digits, std::min(width, widest_number));
}

std::string digits_of(double value, std::chars_format format, int precision) {
    // Room for the longest result: the 309 digits of the largest double, a sign and a point make
    // max_exponent10 + 3, and the decimals come on top.
    std::string digits(std::numeric_limits<double>::max_exponent10 + 3 + precision, '\0');
    char* const first = digits.data();
    digits.resize(std::to_chars(first, first + digits.size(), value, format, precision).ptr -
                  first);
    return digits;
}

std::string whole_digits(double value) {
    return digits_of(value, std::chars_format::fixed, 0);
}

}  // namespace

std::string format_long(std::int64_t value, int width) {
    return width == 0 ? std::to_string(value) : justified_number(std::to_string(value), width);
}

std::string format_int(int value, int width) {
    return format_long(value, width);
}

std::string format_unsigned(unsigned value, int width) {
    return format_long(value, width);
}

std::string format_fixed(double value, int decimals, int width) {
    // The sign is taken before the rounding, so -0.001 to 2 decimals comes out as "-0.00".
    const std::string sign = value < 0 ? "-" : "";
    if (!std::isfinite(value)) {
        return justified_number(std::isnan(value) ? "nan" : sign + "inf", width);
    }
    const double unit = std::pow(10.0, decimals);
    double whole = std::trunc(std::abs(value));
    double fraction = std::round((std::abs(value) - whole) * unit);
    // Rounding can fill the fraction up: 2.996 to 2 decimals gives 99.6, rounded to 100, which
    // must carry into the whole part to make "3.00".
    if (fraction >= unit) {
        whole += 1;
        fraction = 0;
    }
    // Adding the unit supplies the fraction's leading zeros.
    return justified_number(
        sign + whole_digits(whole) + '.' + whole_digits(unit + fraction).substr(1), width);
}

std::string format_decimals(double value, int decimals, int width) {
    return justified_number(digits_of(value, std::chars_format::fixed, decimals), width);
}

std::string format_significant(double value, int digits) {
    return digits_of(value, std::chars_format::general, digits);
}

std::string right_justified(std::string_view text, int width) {
    // std::ssize keeps the subtraction signed, so a text wider than the width gives a negative
    // count, which repeated takes as none.
    return repeated(' ', width - std::ssize(text)).append(text);
}

std::string fit_left(std::string_view text, int width) {
    std::string result(text);
    result.resize(width, ' ');
    return result;
}

std::string fit_right(std::string_view text, int width) {
    // The cut takes the end off, as in fit_left: in a width of 4, "ABCDEF" becomes "ABCD" and "AB"
    // becomes "  AB".
    return right_justified(text.substr(0, width), width);
}

std::string repeated(char character, std::ptrdiff_t count) {
    return std::string(std::max<std::ptrdiff_t>(count, 0), character);
}

}  // namespace faunarc
