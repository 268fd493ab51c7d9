#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "console/console.h"

namespace faunarc {

/// The looks in use, each a colour and its stand-in on a monochrome adapter. The bright variants
/// of the colours differ on monochrome only.
enum class Style {
    normal,
    bright,
    blinking,
    field,  ///< Yellow on blue: where the user types.
    key,    ///< The same, bright: key names and boxes that report.
    title,
    bright_title,
    red,
    bright_red,
    yellow,
    green,
    comment,
};

/// Puts a style in force for as long as it lives.
class ScopedStyle {
public:
    explicit ScopedStyle(Style style);
    ScopedStyle(const ScopedStyle&) = delete;
    ScopedStyle& operator=(const ScopedStyle&) = delete;
    ~ScopedStyle() { console().writer.attribute = former_; }

private:
    Attribute former_ = console().writer.attribute;
};

/// A text at a fixed place on the screen.
struct Label {
    int row;
    int column;
    Style style;
    std::string_view text;
};

/// These leave the cursor and the attribute in force as they were.
void put_label(const Label& label);
void put_labels(std::span<const Label> labels);
void put_labels(std::initializer_list<Label> labels);

/// A run of blanks in a style: the bar of an input field, or its removal.
void put_bar(Position start, int width, Style style);

/// The console writer in a style.
void console_puts(Style style, std::string_view text);

struct Box {
    int top;
    int left;
    int bottom;
    int right;
};

enum class Inside { kept, cleared };

/// A single-line frame.
void draw_box(Box box, Style style, Inside inside = Inside::kept);

/// Shows a message where an earlier message, or a typed text, may stand: its row is blanked first,
/// so that nothing of a longer text is left beside it. In a box only the row's inside is blanked,
/// in the style of the box's inside.
void show_message(const Label& message);
void show_message(const Label& message, Box box, Style inside = Style::normal);

}  // namespace faunarc
