#pragma once

#include <cstdint>

namespace faunarc {

/// A key code: the character, 1 to 255, or 256 plus the scan code of a key that gives none.
enum class Key : std::uint16_t {
    control_c = 3,
    backspace = 8,
    enter = 13,
    escape = 27,
    space = 32,
    rubout = 127,
    other = 256,  ///< Any key to which no program gives a meaning.
    f1 = 315,
    f2 = 316,
    f3 = 317,
    f4 = 318,
    home = 327,
    up = 328,
    down = 336,
    insert = 338,
    del = 339,
};

constexpr Key key_for(char character) {
    return static_cast<Key>(static_cast<unsigned char>(character));
}

constexpr bool is_printable(Key key) {
    return key >= Key::space && key < Key::rubout;
}

/// The character of a printable key, and NUL for any other.
constexpr char character_of(Key key) {
    return is_printable(key) ? static_cast<char>(key) : '\0';
}

}  // namespace faunarc
