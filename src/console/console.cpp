/*
 * Writes characters and attributes into the screen's cells. Text at a fixed place goes straight to
 * the cells, controls included, while the console writer obeys controls, scrolls its window and
 * moves the cursor. Both use the one writer record in the console's state, but each sets its cell
 * afresh, from the arguments or from the cursor, so neither depends on where the other stopped.
 */
#include "console/console.h"

#include <algorithm>

#include "console/video.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

bool is_80_column_text(int video_mode) {
    // Only the low three bits count, so higher bits in the mode do no harm: 0x83 & 7 is 3 and
    // passes.
    const int kind = video_mode & 7;
    return kind == 2 || kind == 3 || kind == 7;
}

void obey(char character, ScreenRecord& writer) {
    const int row_start = writer.cell - writer.cell % screen_columns;
    switch (character) {
    case '\a':
        platform::machine().terminal.ring_bell();
        break;
    case '\b':
        writer.cell = std::max(writer.cell - 1, 0);
        break;
    case '\n':
        writer.cell = row_start + screen_columns;
        break;
    case '\r':
        writer.cell = row_start;
        break;
    default:
        screen_putc(character, writer);
    }
}

}  // namespace

Console& console() {
    static Console instance;
    return instance;
}

void console_init() {
    // This also puts the cache budget back to 0, so cached_init belongs after console_init.
    console() = {};
    screen_init(console().writer);
}

void screen_init(ScreenRecord& record) {
    if (!is_80_column_text(get_video_mode())) {
        set_video_mode(2);
    }
    set_video_page(0);
    // The reset comes before the detection, as it would put colour back to true.
    record = {};
    detect_adapter(record);
}

void detect_adapter(ScreenRecord& record) {
    record.colour = is_colour_adapter();
}

bool is_colour_adapter() {
    return platform::machine().terminal.has_colour();
}

void screen_store(int cell_number, Cell cell) {
    if (cell_number >= 0 && cell_number < screen_cells) {
        screen().cells[cell_number] = cell;
    }
}

Cell screen_load(int cell_number) {
    return screen().cells.at(cell_number);
}

void screen_putc(char character, ScreenRecord& record) {
    screen_store(record.cell++, {character, record.attribute});
}

void screen_puts(std::string_view text, ScreenRecord& record) {
    for (const char character : text) {
        screen_putc(character, record);
    }
}

Attribute add_attribute(Attribute bits) {
    return console().writer.attribute |= bits;
}

Attribute set_colour(Attribute colour, Attribute monochrome) {
    ScreenRecord& writer = console().writer;
    const int kept = writer.attribute & (bright_bit | blink_bit);
    // The sum equals a bitwise OR only while the monochrome attribute has neither bit itself; a
    // bit present on both sides would carry into the next one.
    return writer.attribute = writer.colour ? colour : static_cast<Attribute>(kept + monochrome);
}

void normal_attribute() {
    console().writer.attribute = light_grey_on_black;
}

void put_char_at(int row, int column, char character) {
    put_text_at(row, column, {&character, 1});
}

void put_text_at(int row, int column, std::string_view text) {
    ScreenRecord& writer = console().writer;
    writer.cell = cell_number({row, column});
    screen_puts(text, writer);
}

void console_putc(char character) {
    console_puts({&character, 1});
}

void console_puts(std::string_view text) {
    ScreenRecord& writer = console().writer;
    const ScrollWindow window = console().window;
    writer.cell = cell_number(get_cursor());
    for (const char character : text) {
        obey(character, writer);
        // Rows count from 1, so this is the first cell below the window. With 80 columns and
        // bottom 25, cell 2000 scrolls and falls back to 1920, the start of row 25. A character
        // advances by at most one row, so one scroll for each is enough when the writing starts no
        // lower than the window.
        if (writer.cell >= window.bottom * screen_columns) {
            platform::machine().terminal.pace_scrolling();
            scroll_up(1, window.top, window.bottom);
            writer.cell -= screen_columns;
        }
    }
    set_cursor(cell_position(writer.cell));
}

void set_scroll_window(int top, int bottom) {
    console().window = {top, bottom};
}

}  // namespace faunarc
