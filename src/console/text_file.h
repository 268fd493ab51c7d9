#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/stream.h"

namespace faunarc {

/// The rest of a stream as text: without carriage returns, and up to a Ctrl-Z. Reading stops
/// once the text is longer than the most that its reader takes, and gives it as far as that.
std::string read_text(Stream& stream, std::size_t most);

/// Writes a text with a carriage return before each line feed.
void write_text(std::string_view text, Stream& stream);

/// The lines of a text file, for a reader that must be able to say which one is wrong.
class TextFile {
public:
    /// Reads the file, or ends the program; so does a file longer than its format allows.
    TextFile(std::string name, std::size_t most_bytes);

    /// The next line, whole and without its line end; nothing at the end of the file.
    std::optional<std::string_view> read_line();

    /// Whether nothing but empty lines is left.
    bool is_used_up() const;

    /// Ends the program, naming the line read last and what is wrong with it.
    [[noreturn]] void refuse(std::string_view fault) const;

private:
    std::string name_;
    std::string text_;
    std::size_t position_ = 0;
    int line_number_ = 0;
};

}  // namespace faunarc
