/*
 * Draws styled text, bars, frames and messages at fixed screen positions. A style is looked up as
 * a set of attributes, and ScopedStyle puts them into the writer attribute that later output uses,
 * until its destructor restores the former one. Bars and messages go through put_label, so they
 * set their own style and leave none behind.
 */
#include "console/labels.h"

#include <string>

#include "console/video.h"

namespace faunarc {
namespace {

struct Look {
    Attribute emphasis;
    Attribute colour;
    Attribute monochrome;
};

constexpr Attribute underline = 0x01;
constexpr Attribute reverse = 0x70;

constexpr Look look_of(Style style) {
    constexpr Attribute plain = light_grey_on_black;
    // clang-format off
    switch (style) {
    case Style::normal:       break;
    case Style::bright:       return {bright_bit, 0x0F, plain};
    case Style::blinking:     return {bright_bit | blink_bit, 0x8F, plain};
    case Style::field:        return {0, 0x1E, reverse};
    case Style::key:          return {bright_bit, 0x1E, reverse};
    case Style::title:        return {0, 0x1C, reverse};
    case Style::bright_title: return {bright_bit, 0x1C, reverse};
    case Style::red:          return {0, 0x04, underline};
    case Style::bright_red:   return {bright_bit, 0x04, underline};
    case Style::yellow:       return {0, 0x0E, underline};
    case Style::green:        return {0, 0x02, underline};
    case Style::comment:      return {0, 0x09, plain};
    }
    // clang-format on
    return {0, plain, plain};
}

}  // namespace

// former_ is filled by its member initializer before this body runs, so it holds the attribute
// from before the changes made here.
ScopedStyle::ScopedStyle(Style style) {
    const Look look = look_of(style);
    normal_attribute();
    add_attribute(look.emphasis);
    set_colour(look.colour, look.monochrome);
}

void put_label(const Label& label) {
    const ScopedStyle style(label.style);
    put_text_at(label.row, label.column, label.text);
}

void put_labels(std::span<const Label> labels) {
    for (const Label& label : labels) {
        put_label(label);
    }
}

void put_labels(std::initializer_list<Label> labels) {
    put_labels(std::span(labels.begin(), labels.size()));
}

// The width must not be negative, as it becomes a string length. The temporary string lives until
// put_label returns, so the label's view of it stays valid.
void put_bar(Position start, int width, Style style) {
    put_label({start.row, start.column, style, std::string(width, ' ')});
}

void console_puts(Style style, std::string_view text) {
    const ScopedStyle scoped(style);
    console_puts(text);
}

void draw_box(Box box, Style style, Inside inside) {
    const ScopedStyle scoped(style);
    // Both sides belong to the box: with left 15 and right 65 there are 49 columns between them.
    const int inner_width = box.right - box.left - 1;
    const std::string horizontal(inner_width, '\xC4');
    put_text_at(box.top, box.left, '\xDA' + horizontal + '\xBF');
    for (int row = box.top + 1; row < box.bottom; ++row) {
        put_char_at(row, box.left, '\xB3');
        put_char_at(row, box.right, '\xB3');
        if (inside == Inside::cleared) {
            put_bar({row, box.left + 1}, inner_width, style);
        }
    }
    put_text_at(box.bottom, box.left, '\xC0' + horizontal + '\xD9');
}

void show_message(const Label& message) {
    clear_row(message.row);
    put_label(message);
}

void show_message(const Label& message, Box box, Style inside) {
    // The bar starts one column inside the frame and ends one before its right side, so both sides
    // stay.
    put_bar({message.row, box.left + 1}, box.right - box.left - 1, inside);
    put_label(message);
}

}  // namespace faunarc
