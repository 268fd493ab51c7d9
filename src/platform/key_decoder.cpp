#include "platform/key_decoder.h"

#include <bit>
#include <utility>

#include "platform/code_page.h"

namespace faunarc::platform {
namespace {

constexpr char escape = '\x1b';

// What follows ESC from xterm in both cursor modes, rxvt, PuTTY, screen, tmux and the Linux
// console.
// clang-format off
constexpr std::pair<std::string_view, Key> sequences[] = {
    {"[A", Key::up},    {"OA", Key::up},
    {"[B", Key::down},  {"OB", Key::down},
    {"[H", Key::home},  {"OH", Key::home},  {"[1~", Key::home}, {"[7~", Key::home},
    {"OP", Key::f1},    {"[11~", Key::f1},  {"[[A", Key::f1},
    {"OQ", Key::f2},    {"[12~", Key::f2},  {"[[B", Key::f2},
    {"OR", Key::f3},    {"[13~", Key::f3},  {"[[C", Key::f3},
    {"OS", Key::f4},    {"[14~", Key::f4},  {"[[D", Key::f4},
    {"[2~", Key::insert},
    {"[3~", Key::del},
    {"OM", Key::enter},
};
// clang-format on

Key key_named_by(std::string_view sequence) {
    for (const auto& [form, key] : sequences) {
        if (form == sequence) {
            return key;
        }
    }
    return Key::other;
}

// rxvt ends its shifted keys with '$', which other terminals could use inside a sequence.
bool is_parameter(char byte) {
    return byte >= ' ' && byte <= '?' && byte != '$';
}

std::optional<DecodedKey> decode_escape(std::string_view bytes) {
    if (bytes.size() == 1) {
        return std::nullopt;
    }
    if (bytes[1] != '[' && bytes[1] != 'O') {
        return DecodedKey{Key::escape, 1};
    }
    std::size_t last = bytes.starts_with("\x1b[[") ? 3 : 2;
    while (last < bytes.size() && is_parameter(bytes[last])) {
        ++last;
    }
    if (last == bytes.size()) {
        return std::nullopt;
    }
    if (!is_printable(key_for(bytes[last]))) {
        return DecodedKey{Key::other, last};  // Broken off: the last byte begins the next key.
    }
    return DecodedKey{key_named_by(bytes.substr(1, last)), last + 1};
}

int leading_ones(char byte) {
    return std::countl_one(static_cast<unsigned char>(byte));
}

std::optional<DecodedKey> decode_multibyte(std::string_view bytes, std::size_t length) {
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size()) {
            return std::nullopt;
        }
        if (leading_ones(bytes[at]) != 1) {
            return decode_unfinished_key(bytes.substr(0, at));
        }
    }
    const std::optional<char> character = from_utf8(bytes.substr(0, length));
    return DecodedKey{character ? key_for(*character) : Key::other, length};
}

Key single_byte_key(char byte) {
    switch (byte) {
    case '\0':
        return Key::other;
    case '\n':
        return Key::enter;
    case '\x7f':
        return Key::backspace;
    default:
        return key_for(byte);
    }
}

}  // namespace

std::optional<DecodedKey> decode_key(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    if (bytes.front() == escape) {
        return decode_escape(bytes);
    }
    if (const int length = leading_ones(bytes.front()); length >= 2 && length <= 4) {
        return decode_multibyte(bytes, length);
    }
    return DecodedKey{single_byte_key(bytes.front()), 1};
}

DecodedKey decode_unfinished_key(std::string_view bytes) {
    return {bytes.size() == 1 ? key_for(bytes.front()) : Key::other, bytes.size()};
}

}  // namespace faunarc::platform
