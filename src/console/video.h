#pragma once

#include "platform/screen.h"

namespace faunarc {

Screen& screen();

/// Setting a mode clears the screen. Every mode is shown as 80 columns of text, on one page.
void set_video_mode(int mode);
int get_video_mode();
void set_video_page(int page);

void set_cursor(Position position);
void set_cursor(int row, int column);
Position get_cursor();
int cursor_row();
int cursor_col();

/// There is one saved position, which hiding the cursor and the numeric fields also use.
void save_cursor();
void restore_cursor();

/// Parks the cursor below the screen, and brings it back.
void hide_cursor();
void show_cursor();

/// Moves whole rows, blanking those left behind; 0 lines blanks them all. The cursor stays.
void scroll_up(int lines, int top, int bottom);
void scroll_down(int lines, int top, int bottom);

/// These blank cells and leave the cursor where it is.
void clear_rows(int top, int bottom);
void clear_row(int row);
void clear_screen();
void fill_blanks(int count, Attribute attribute);

/// Blanks the screen and puts the cursor in its first cell.
void fresh_screen();

/// Blanks the row and all below it, and puts the cursor at its start.
void clear_from_row(int row);

/// Puts the cursor at the position and blanks the row from there.
void clear_line_from(Position position);

}  // namespace faunarc
