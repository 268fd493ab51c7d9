/*
 * Writes a table as DIF text: the header with its sizes, the cells tuple by tuple, and the end
 * mark. begin() must come first, begin_tuple() before the cells of each tuple, and close() last.
 */
#include "tabulate/dif.h"

#include <string>

#include "console/format.h"

namespace faunarc::tabulate {

// The sizes precede the data, so the caller has to know them before writing any cell.
void DifFile::begin(std::size_t vectors, std::size_t tuples) {
    const auto header_item = [&](std::string_view topic, std::string_view value) {
        out_puts(std::string(topic).append("\n0,").append(value).append("\n\"\"\n"), file_);
    };
    header_item("TABLE", "1");
    header_item("VECTORS", format_long(static_cast<Count>(vectors), 6));
    header_item("TUPLES", format_long(static_cast<Count>(tuples), 6));
    header_item("DATA", "0");
}

void DifFile::begin_tuple() {
    out_puts("-1,0\nBOT\n", file_);
}

void DifFile::text(std::string_view text) {
    out_puts("1,0\n\"" + std::string(text) + "\"\n", file_);
}

void DifFile::number(Count count) {
    out_puts("0," + format_long(count) + "\nV\n", file_);
}

void DifFile::close() {
    // The end mark has to be written before the file is closed.
    out_puts("-1,0\nEOD\n", file_);
    file_.close();
}

}  // namespace faunarc::tabulate
