#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/stream.h"

namespace faunarc {

/// Where a listing or a table goes: through the console writer, or as text into a stream.
class Printout {
public:
    static Printout to_screen() { return Printout(std::nullopt); }

    /// These end the program when the printer or the file cannot be opened.
    static Printout to_printer();
    static Printout to_file(const std::string& name);

    void write(std::string_view text);

    /// Until one of these has returned, the printout cannot be called complete.
    void flush();
    void close();

private:
    explicit Printout(std::optional<Stream> stream, bool is_printer = false)
        : stream_(std::move(stream)), is_printer_(is_printer) {}

    std::optional<Stream> stream_;
    bool is_printer_;
};

void out_putc(char character, Printout& out);
void out_puts(std::string_view text, Printout& out);

/// The character so many times; none when the count is not positive.
void print_repeated(char character, std::ptrdiff_t count, Printout& out);

/// Writes blanks up to the column, then the text, and gives the column reached. Only what passes
/// through here is counted, whichever printout it goes to; a line end counts as column 1.
int print_at_column(std::string_view text, int column, Printout& out);

/// A carriage return, through print_at_column.
void carriage_return(Printout& out);

}  // namespace faunarc
