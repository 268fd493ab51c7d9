/*
 * Translates between code page 437 and UTF-8 through one table, in which a glyph's position is its
 * byte. One direction indexes the table, the other searches its upper half. The glyphs are string
 * literals, so a returned view stays valid for the whole run.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>

namespace faunarc::platform {
namespace {

// clang-format off
constexpr std::array<std::string_view, 256> glyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
// clang-format on

}  // namespace

std::string_view glyph(char byte) {
    // Where char is signed, byte 128 arrives as -128; the cast restores the index, which then
    // cannot leave the 256 entries.
    return glyphs[static_cast<unsigned char>(byte)];
}

std::string to_utf8(std::string_view text) {
    std::string result;
    for (const char byte : text) {
        // The result can be longer than the text, and a line feed, byte 10, becomes "◙" and breaks
        // no line.
        result += glyph(byte);
    }
    return result;
}

std::optional<char> from_utf8(std::string_view character) {
    // Starting at 128 leaves out ASCII and the low glyphs, so "A" and "☺" give nothing.
    const auto* const found = std::find(glyphs.begin() + 128, glyphs.end(), character);
    if (found == glyphs.end()) {
        return std::nullopt;
    }
    // Counted from the table's start, not the search's: "é" gives 130.
    return static_cast<char>(found - glyphs.begin());
}

}  // namespace faunarc::platform
