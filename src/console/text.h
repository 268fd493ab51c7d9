#pragma once

#include <string>
#include <string_view>

namespace faunarc {

/// Only the letters a to z have an upper case.
constexpr char upper_case(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

std::string upper_case(std::string_view text);

/// The text without its trailing, or its leading, blanks.
std::string_view trim_right(std::string_view text);
std::string_view trim_left(std::string_view text);

/// Whether the text holds nothing but digits; an empty one does.
bool is_digits(std::string_view text);

/// Whether the text holds nothing but digits and at most one point.
bool is_decimal(std::string_view text);

/// The number with which the text begins after blanks and tabs, with its sign; 0 when there is
/// none, and the nearest int when it does not fit.
int leading_integer(std::string_view text);

}  // namespace faunarc
