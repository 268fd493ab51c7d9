/*
 * Cuts, checks and converts short texts. The trimming functions return views into their argument,
 * so the caller's text must outlive the result.
 */
#include "console/text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace faunarc {

std::string upper_case(std::string_view text) {
    std::string result(text);
    for (char& character : result) {
        character = upper_case(character);
    }
    return result;
}

std::string_view trim_right(std::string_view text) {
    // When all is blank, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view trim_left(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

bool is_digits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool is_decimal(std::string_view text) {
    const std::size_t point = text.find('.');
    // In "1.2.3" the rest after the first point, "2.3", still holds a point and fails; "." alone
    // passes.
    return is_digits(text.substr(0, point)) &&
           (point == std::string_view::npos || is_digits(text.substr(point + 1)));
}

int leading_integer(std::string_view text) {
    using Limits = std::numeric_limits<int>;
    // strtoll needs a terminating NUL, which a view may lack, hence the copy. With a 32-bit int,
    // "3000000000" is then clamped to 2147483647.
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, Limits::min(), Limits::max()));
}

}  // namespace faunarc
