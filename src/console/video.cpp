/*
 * Keeps the 80-column text screen of the terminal as an array of cells, and offers cursor,
 * scrolling and blanking on it. Rows and columns count from 1, and a range of rows becomes one run
 * of cells. Clearing is scrolling by 0 lines, so the row functions all end in the same two steps
 * of shifting and filling. The cursor functions share the one position saved in the console.
 */
#include "console/video.h"

#include <algorithm>
#include <span>

#include "console/console.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

// Rows off the screen are cut away, so rows 0 to 3 give the cells of rows 1 to 3. A range that
// ends before it starts gives an empty span, on which shifting and filling do nothing.
std::span<Cell> cells_of_rows(int top, int bottom) {
    const int first = cell_number({std::max(top, 1), 1});
    const int end = cell_number({std::min(bottom, screen_rows) + 1, 1});
    return first < end ? std::span(screen().cells).subspan(first, end - first) : std::span<Cell>();
}

// With 80 columns, 3 lines are 240 cells, but never more than the window holds, since the callers
// take that many cells from one end of it.
std::ptrdiff_t cells_to_move(int lines, std::span<Cell> window) {
    return lines == 0 ? std::ssize(window)
                      : std::min(std::ptrdiff_t{lines} * screen_columns, std::ssize(window));
}

}  // namespace

Screen& screen() {
    return platform::machine().terminal.screen();
}

void set_video_mode(int mode) {
    // Assigns a whole new screen, so the cursor and the page go back to their defaults along with
    // the cells. Only the low three bits of the mode count: 9 becomes 1.
    screen() = {.video_mode = mode & 7};
}

int get_video_mode() {
    return screen().video_mode;
}

void set_video_page(int page) {
    screen().video_page = page & 7;
}

void set_cursor(Position position) {
    screen().cursor = position;
}

void set_cursor(int row, int column) {
    set_cursor({row, column});
}

Position get_cursor() {
    return screen().cursor;
}

int cursor_row() {
    return get_cursor().row;
}

int cursor_col() {
    return get_cursor().column;
}

void save_cursor() {
    console().saved_cursor = get_cursor();
}

void restore_cursor() {
    set_cursor(console().saved_cursor);
}

void hide_cursor() {
    // The saving must come before the parking. Hiding twice without showing in between would save
    // the parked position.
    save_cursor();
    set_cursor(screen_rows + 1, 1);
}

void show_cursor() {
    restore_cursor();
}

void scroll_up(int lines, int top, int bottom) {
    const std::span window = cells_of_rows(top, bottom);
    const std::ptrdiff_t distance = cells_to_move(lines, window);
    // Shifting by the full length of the window moves nothing, and the fill then blanks all of it.
    std::shift_left(window.begin(), window.end(), distance);
    std::ranges::fill(window.last(distance), Cell{});
}

void scroll_down(int lines, int top, int bottom) {
    const std::span window = cells_of_rows(top, bottom);
    const std::ptrdiff_t distance = cells_to_move(lines, window);
    std::shift_right(window.begin(), window.end(), distance);
    std::ranges::fill(window.first(distance), Cell{});
}

void clear_rows(int top, int bottom) {
    scroll_up(0, top, bottom);
}

void clear_row(int row) {
    clear_rows(row, row);
}

void clear_screen() {
    clear_rows(1, screen_rows);
}

void fill_blanks(int count, Attribute attribute) {
    const int first = cell_number(get_cursor());
    for (int cell = first; cell < first + count; ++cell) {
        screen_store(cell, {' ', attribute});
    }
}

void fresh_screen() {
    clear_screen();
    set_cursor(1, 1);
}

void clear_from_row(int row) {
    clear_rows(row, screen_rows);
    set_cursor(row, 1);
}

void clear_line_from(Position position) {
    // The cursor has to be set first, as the blanks start from it. From column 30 they are 51
    // cells, 30 to 80.
    set_cursor(position);
    fill_blanks(screen_columns + 1 - position.column, light_grey_on_black);
}

}  // namespace faunarc
