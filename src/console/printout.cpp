/*
 * Sends listing text to the console writer or into a stream, depending on whether the Printout
 * holds a stream. The free functions all end in write, and print_at_column keeps its count in the
 * console's shared output_column, so printouts used in turn continue one count.
 */
#include "console/printout.h"

#include <algorithm>

#include "console/console.h"
#include "console/format.h"
#include "console/text_file.h"

namespace faunarc {

Printout Printout::to_printer() {
    return Printout(open_or_exit("prn", OpenMode::append), true);
}

Printout Printout::to_file(const std::string& name) {
    return Printout(open_or_exit(name, OpenMode::replace));
}

void Printout::write(std::string_view text) {
    if (stream_) {
        write_text(text, *stream_);
    } else {
        console_puts(text);
    }
}

// A file takes its name whole and synced when it is closed; the printer, which is appended to, is
// synced whenever it is called complete.
void Printout::flush() {
    if (stream_ && is_printer_) {
        stream_->sync();
    } else if (stream_) {
        // This only hands the buffered text to the file, so that a failed write shows here;
        // nothing is synced yet.
        check_file_error(*stream_);
    }
}

void Printout::close() {
    if (stream_ && is_printer_) {
        stream_->sync();
    }
    if (stream_) {
        stream_->close();
    }
}

void out_putc(char character, Printout& out) {
    out.write({&character, 1});
}

void out_puts(std::string_view text, Printout& out) {
    out.write(text);
}

void print_repeated(char character, std::ptrdiff_t count, Printout& out) {
    out.write(repeated(character, count));
}

int print_at_column(std::string_view text, int column, Printout& out) {
    int& output_column = console().output_column;
    // When the output is already past the column, the count is negative and no blank is written.
    print_repeated(' ', column - output_column, out);
    output_column = std::max(output_column, column);

    out.write(text);
    if (const std::size_t line_end = text.find_last_of("\n\r"); line_end != std::string::npos) {
        // The line end itself stays in the text and is counted: after "ab\ncd" the column is 3.
        text.remove_prefix(line_end);
        output_column = 0;
    }
    return output_column += static_cast<int>(text.size());
}

void carriage_return(Printout& out) {
    print_at_column("\r", 0, out);
}

}  // namespace faunarc
