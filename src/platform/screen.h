#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace faunarc {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr int screen_cells = screen_rows * screen_columns;

/// Bits 0-2 are the foreground colour, 3 bright, 4-6 the background colour and 7 blink.
using Attribute = std::uint8_t;
constexpr Attribute light_grey_on_black = 0x07;
constexpr Attribute bright_bit = 0x08;
constexpr Attribute blink_bit = 0x80;

/// One code page 437 character and how it is shown.
struct Cell {
    char character = ' ';
    Attribute attribute = light_grey_on_black;

    bool operator==(const Cell&) const = default;
};

/// A place on the screen; rows and columns count from 1.
struct Position {
    int row = 1;
    int column = 1;

    bool operator==(const Position&) const = default;
};

/// The number of a position's cell, counting row by row from 0.
constexpr int cell_number(Position position) {
    return (position.row - 1) * screen_columns + position.column - 1;
}

constexpr Position cell_position(int number) {
    return {number / screen_columns + 1, number % screen_columns + 1};
}

/// The text screen as the programs write it. A cursor below the last row is not seen.
struct Screen {
    std::array<Cell, screen_cells> cells{};
    Position cursor;
    int video_mode = 3;
    int video_page = 0;
};

}  // namespace faunarc
