/*
 * Turns files into text with bare line feeds in memory, and text back into files with carriage
 * returns. A reader loads its file whole when it is made, so the limit on length is settled before
 * the first line is handed out. After that only the position and the line number move, and a
 * refusal reports the line that was read last.
 */
#include "console/text_file.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "console/errors.h"

namespace faunarc {

std::string read_text(Stream& stream, std::size_t most) {
    constexpr char control_z = '\x1A';
    std::string text;
    std::string block(65536, '\0');
    while (const std::size_t count = stream.read(std::as_writable_bytes(std::span(block)))) {
        std::string_view bytes = std::string_view(block).substr(0, count);
        const std::size_t end = bytes.find(control_z);
        std::ranges::remove_copy(bytes.substr(0, end), std::back_inserter(text), '\r');
        // The limit is tested after a whole block, so the text may run well past it before the
        // loop ends.
        if (end != std::string_view::npos || text.size() > most) {
            break;
        }
    }
    // The one character beyond the limit tells the caller that there was too much: with a limit of
    // 10, a text of 300 characters comes back as 11.
    text.resize(std::min(text.size(), most + 1));
    return text;
}

void write_text(std::string_view text, Stream& stream) {
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        if (end != 0) {
            stream.write(text.substr(0, end));
        }
        stream.write("\r\n");
        text.remove_prefix(end + 1);
    }
    if (!text.empty()) {
        stream.write(text);
    }
}

TextFile::TextFile(std::string name, std::size_t most_bytes) : name_(std::move(name)) {
    Stream stream = open_or_exit(name_, OpenMode::read);
    text_ = read_text(stream, most_bytes);
    if (text_.size() > most_bytes) {
        throw FileTooLong(name_, most_bytes);
    }
}

std::optional<std::string_view> TextFile::read_line() {
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(text_).substr(position_);
    const std::string_view line = rest.substr(0, rest.find('\n'));
    // Steps over the line feed too. After a last line without one, the position is one past the
    // size, which is why the end is tested with >=.
    position_ += line.size() + 1;
    ++line_number_;
    return line;
}

bool TextFile::is_used_up() const {
    return text_.find_first_not_of('\n', position_) == std::string::npos;
}

void TextFile::refuse(std::string_view fault) const {
    throw BadLine(name_, line_number_, fault);
}

}  // namespace faunarc
