#pragma once

#include <string_view>

#include "platform/screen.h"

namespace faunarc {

/// The state of one writer to the screen.
struct ScreenRecord {
    int cell = 0;  ///< Where the next character goes.
    bool colour = true;
    Attribute attribute = light_grey_on_black;
};

/// The rows, first and last, that the console writer scrolls.
struct ScrollWindow {
    int top = 1;
    int bottom = screen_rows;
};

/// What the console remembers between calls.
struct Console {
    ScreenRecord writer;
    ScrollWindow window;
    Position saved_cursor;
    int output_column = 0;     ///< See print_at_column.
    int cache_paragraphs = 0;  ///< What is left of the memory for cached files.
};

Console& console();

/// Starts the console afresh, in an 80-column text mode and the normal attribute.
void console_init();

void screen_init(ScreenRecord& record);
void detect_adapter(ScreenRecord& record);
bool is_colour_adapter();

/// Stores one cell; one that lies off the screen is lost.
void screen_store(int cell_number, Cell cell);
Cell screen_load(int cell_number);

/// Stores characters, controls included, at the record's cell and moves it on.
void screen_putc(char character, ScreenRecord& record);
void screen_puts(std::string_view text, ScreenRecord& record);

/// Adds bright_bit or blink_bit to the attribute in force.
Attribute add_attribute(Attribute bits);

/// Picks the attribute for this adapter. On monochrome, bright and blink stay as they are.
Attribute set_colour(Attribute colour, Attribute monochrome);

void normal_attribute();

/// Writes at a fixed place in the attribute in force, leaving the cursor alone. A long text runs
/// on into the next row.
void put_char_at(int row, int column, char character);
void put_text_at(int row, int column, std::string_view text);

/// The console writer: writes at the cursor and moves it on, obeys bell, backspace, line feed and
/// carriage return, and scrolls the window on passing its last row.
void console_putc(char character);
void console_puts(std::string_view text);

void set_scroll_window(int top, int bottom);

/// Sets the scroll window for as long as it lives.
class ScopedScrollWindow {
public:
    ScopedScrollWindow(int top, int bottom) { set_scroll_window(top, bottom); }
    ScopedScrollWindow(const ScopedScrollWindow&) = delete;
    ScopedScrollWindow& operator=(const ScopedScrollWindow&) = delete;
    ~ScopedScrollWindow() { console().window = former_; }

private:
    ScrollWindow former_ = console().window;
};

}  // namespace faunarc
