#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace faunarc {

/// Numbers are right-justified in the width, which counts up to 20. A wider one is never cut.
std::string format_long(std::int64_t value, int width = 0);
std::string format_int(int value, int width = 0);
std::string format_unsigned(unsigned value, int width = 0);

/// Exactly so many decimals, a half rounded away from zero; any size of number, "inf" or "nan".
std::string format_fixed(double value, int decimals, int width = 0);

/// Rounded to so many decimals, or significant digits, as the C library's %f and %g do.
std::string format_decimals(double value, int decimals, int width = 0);
std::string format_significant(double value, int digits);

/// The text with blanks before it, if it is narrower than the width.
std::string right_justified(std::string_view text, int width);

/// The text in exactly the width: cut, or filled with blanks after it or before it.
std::string fit_left(std::string_view text, int width);
std::string fit_right(std::string_view text, int width);

/// The character so many times; none when the count is not positive.
std::string repeated(char character, std::ptrdiff_t count);

}  // namespace faunarc
