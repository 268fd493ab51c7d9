#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace faunarc::platform {

/// The glyph of a code page 437 byte in UTF-8. No byte gives a control character.
std::string_view glyph(char byte);

/// A code page 437 text in UTF-8, glyph by glyph.
std::string to_utf8(std::string_view text);

/// The byte above 127 whose glyph is the given UTF-8 character, if the code page has it.
std::optional<char> from_utf8(std::string_view character);

}  // namespace faunarc::platform
