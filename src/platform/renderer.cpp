/*
 * Compares the wanted screen with the one last sent and emits escape sequences only for cells that
 * differ. changes_to() frames the output with cursor control and records the screen as shown, so
 * its caller must really send what it returns; changed_cells() tracks the pen to leave out
 * needless moves and renditions.
 */
#include "platform/renderer.h"

#include <array>

#include "platform/code_page.h"

namespace faunarc::platform {
namespace {

std::string move_to(Position position) {
    return "\x1b[" + std::to_string(position.row) + ';' + std::to_string(position.column) + 'H';
}

// Both colours are always named: bright white must not land on a terminal's white background.
std::string colour_rendition(Attribute attribute) {
    // The two numberings swap the bits for red and blue. Attribute 0x1E is bright with foreground
    // 6 and background 1, which gives ";93;44".
    constexpr std::array terminal_colour = {0, 4, 2, 6, 1, 5, 3, 7};
    const int foreground = (attribute & bright_bit) != 0 ? 90 : 30;
    return ';' + std::to_string(foreground + terminal_colour[attribute & 7]) + ';' +
           std::to_string(40 + terminal_colour[attribute >> 4 & 7]);
}

std::string monochrome_rendition(Attribute attribute) {
    std::string weight = (attribute & bright_bit) != 0 ? ";1" : "";
    // The mask leaves out bright and blink, which are added separately and must not spoil the
    // match.
    switch (attribute & 0x77) {
    case 0x70:
        return weight + ";7";
    case 0x01:
        return weight + ";4";
    default:
        return weight;
    }
}

std::string rendition(Attribute attribute, bool colour) {
    // Starts from a reset, so that no weight, underline or blink carries over from the cell
    // before.
    std::string sequence = "\x1b[0";
    sequence += colour ? colour_rendition(attribute) : monochrome_rendition(attribute);
    sequence += (attribute & blink_bit) != 0 ? ";5m" : "m";
    return sequence;
}

}  // namespace

std::string Renderer::changes_to(const Screen& screen) {
    if (shown_ && shown_->cells == screen.cells && shown_->cursor == screen.cursor) {
        return {};
    }
    std::string output = shown_ ? "\x1b[?25l" : "\x1b[?25l\x1b[0m\x1b[2J";
    output += changed_cells(screen);
    // The cursor was hidden above, so leaving this out keeps it unseen.
    if (screen.cursor.row <= screen_rows) {
        output += move_to(screen.cursor) + "\x1b[?25h";
    }
    shown_ = screen;
    return output;
}

std::string Renderer::changed_cells(const Screen& screen) const {
    std::string output;
    // No cell or attribute is -1, so the first changed cell gets both a move and a rendition.
    int pen_cell = -1;
    int pen_attribute = -1;
    for (int number = 0; number < screen_cells; ++number) {
        const Cell cell = screen.cells[number];
        if (shown_ && shown_->cells[number] == cell) {
            continue;
        }
        // Changes in cells 5, 6 and 9 need moves only at 5 and 9; a new row needs its own, since
        // the pen may not wrap.
        if (number != pen_cell || number % screen_columns == 0) {
            output += move_to(cell_position(number));
        }
        if (cell.attribute != pen_attribute) {
            output += rendition(cell.attribute, colour_);
        }
        output += glyph(cell.character);
        pen_cell = number + 1;
        pen_attribute = cell.attribute;
    }
    return output;
}

}  // namespace faunarc::platform
