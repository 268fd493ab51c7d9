/*
 * Writes a worksheet as a run of records, each a two-byte type, a two-byte length and a body. The
 * constructor writes the opening record and close the final one; in between, the cell functions
 * build a body with begin_cell, which stamps the current position and moves it one column on, and
 * pass it to write_record.
 */
#include "tabulate/worksheet.h"

#include <bit>
#include <utility>

#include "console/errors.h"

namespace faunarc::tabulate {
namespace {

enum RecordType {
    begin_record = 0x00,
    end_record = 0x01,
    column_width_record = 0x08,
    integer_record = 0x0D,
    number_record = 0x0E,
    label_record = 0x0F,
};

constexpr int file_version = 0x0404;
constexpr int description_width = 20;
// Counted from 0, so require_room adds one before it compares; shown_columns is a number of
// columns already.
constexpr int last_row = 65535;
constexpr std::size_t shown_columns = 256;

}  // namespace

Worksheet::Worksheet(Stream stream) : stream_(std::move(stream)) {
    wks_begin();
}

void Worksheet::wks_begin() {
    std::vector<std::byte> body;
    append_number<2>(body, file_version);
    write_record(begin_record, body);
}

// Rows are added to the position but the column is set outright, so down(1) goes back to column 0.
void Worksheet::down(int rows, int column) {
    row_ += rows;
    column_ = column;
}

// The body is the five bytes of begin_cell, the alignment character, the text and a zero. "Total"
// takes 5 + 1 + 5 + 1 = 12 bytes, or 16 with the record's head.
void Worksheet::wks_label(std::string_view text, Align align) {
    std::vector<std::byte> body = begin_cell(CellFormat::general);
    append_number<1>(body, static_cast<char>(align));
    append_bytes(body, bytes_of(text));
    append_number<1>(body, 0);
    write_record(label_record, body);
}

void Worksheet::wks_number(double value, CellFormat format) {
    std::vector<std::byte> body = begin_cell(format);
    append_number<8>(body, std::bit_cast<std::uint64_t>(value));
    write_record(number_record, body);
}

void Worksheet::wks_integer(Count count) {
    // The field is signed and ends at 32767, so a count of 40000 becomes a number record.
    if (!std::in_range<std::int16_t>(count)) {
        wks_number(count);
        return;
    }
    std::vector<std::byte> body = begin_cell(CellFormat::general);
    append_number<2>(body, count);
    write_record(integer_record, body);
}

void Worksheet::wks_column_width(int column) {
    std::vector<std::byte> body;
    append_number<2>(body, column);
    append_number<1>(body, description_width);
    write_record(column_width_record, body);
}

void Worksheet::wks_end() {
    write_record(end_record, {});
}

void Worksheet::close() {
    wks_end();
    stream_.close();
}

void Worksheet::require_room(std::size_t rows, std::size_t columns) {
    if (rows > std::size_t{last_row} + 1 || columns > shown_columns) {
        throw LimitReached("Limit reached: a worksheet ends at row 65535 and column 256.");
    }
}

std::vector<std::byte> Worksheet::begin_cell(CellFormat format) {
    // Row 65535 asks for 65536 rows and passes; row 65536 throws. The check comes before the
    // column moves on and before any byte is written, so a refused cell leaves both position and
    // file as they were.
    require_room(row_ + std::size_t{1}, column_ + std::size_t{1});
    std::vector<std::byte> body;
    append_number<1>(body, static_cast<std::uint8_t>(format));
    append_number<2>(body, column_++);
    append_number<2>(body, row_);
    return body;
}

void Worksheet::write_record(int type, Bytes body) {
    std::vector<std::byte> head;
    append_number<2>(head, type);
    append_number<2>(head, body.size());
    stream_.write(head);
    stream_.write(body);
}

}  // namespace faunarc::tabulate
