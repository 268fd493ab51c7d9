#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/stream.h"
#include "fileset/records.h"

namespace faunarc::tabulate {

/// The character in front of a label that says how it stands in its cell.
enum class Align : char { left = '\'', right = '"' };

enum class CellFormat : std::uint8_t { general = 0xFF, two_decimals = 0x82 };

/// A Lotus 1-2-3 worksheet, written cell by cell from a position that starts at row 0, column 0.
/// Each cell moves the position one column on. A cell beyond row 65535 or column 256 throws
/// LimitReached: a spreadsheet would not show it.
class Worksheet {
public:
    /// Begins the file.
    explicit Worksheet(Stream stream);

    /// Throws LimitReached, before any cell is written, for a table that will not fit.
    static void require_room(std::size_t rows, std::size_t columns);

    /// Moves so many rows down, to the column.
    void down(int rows, int column = 0);
    void to_column(int column) { column_ = column; }

    /// Leaves a cell empty.
    void skip() { ++column_; }

    void wks_label(std::string_view text, Align align = Align::right);
    void wks_number(double value, CellFormat format = CellFormat::general);
    void wks_number(Count count) { wks_number(static_cast<double>(count)); }

    /// A count that does not fit the record's 16 bits is written as a number.
    void wks_integer(Count count);

    /// Makes a column wide enough for descriptions.
    void wks_column_width(int column);

    /// Ends the file and closes it.
    void close();

private:
    void wks_begin();
    void wks_end();
    std::vector<std::byte> begin_cell(CellFormat format);
    void write_record(int type, Bytes body);

    Stream stream_;
    int row_ = 0;
    int column_ = 0;
};

}  // namespace faunarc::tabulate
