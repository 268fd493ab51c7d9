/*
 * Composes the messages of the errors that end a program and shows them on the screen. An error
 * holds its message twice: as the screen shows it, and in a plain form in which some constructors
 * drop the blanks before a file name. Both are split into lines only when asked for, as views into
 * the exception's own strings, so the lines must not outlive it.
 */
#include "console/errors.h"

#include <algorithm>

#include "console/console.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {
namespace {

// Text after the last line feed is a line too, even when empty: "a\nb" gives two lines, and "a\n"
// gives "a" and an empty one.
std::vector<std::string_view> lines_of(std::string_view rest) {
    std::vector<std::string_view> lines;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    lines.push_back(rest);
    return lines;
}

std::string without_padding(std::string_view name) {
    // For an empty or all-blank name the search gives npos; the min makes that the name's size, so
    // substr returns an empty string and does not throw.
    return std::string(name.substr(std::min(name.find_first_not_of(' '), name.size())));
}

std::string at_line(int line_number, std::string_view fault) {
    return ", line " + std::to_string(line_number) + ": " + std::string(fault);
}

}  // namespace

FatalError::FatalError(const std::string& message, std::string_view reason)
    : FatalError(message, message, reason) {}

FatalError::FatalError(const std::string& message, const std::string& plain,
                       std::string_view reason)
    : std::runtime_error(message), reason_(std::string(reason)), plain_(plain) {}

std::vector<std::string_view> FatalError::lines() const {
    return lines_of(what());
}

std::vector<std::string_view> FatalError::plain_lines() const {
    return lines_of(plain_.what());
}

void FatalError::show() const {
    // A hidden cursor lies below the screen, where the start of the message would be lost.
    set_cursor(std::min(cursor_row(), screen_rows - 1), 1);
    for (const std::string_view line : lines()) {
        // The line feed goes before each line, not after it, so the message starts below whatever
        // the cursor's row holds. The row can be cleared only once the cursor has reached it.
        console_puts("\n");
        clear_row(cursor_row());
        console_puts(line);
    }
}

CannotOpen::CannotOpen(std::string_view name, std::string_view reason)
    : FatalError("Cannot open " + std::string(name), "Cannot open " + without_padding(name),
                 reason) {}

FileError::FileError(std::string_view name, std::string_view reason)
    : FatalError(" File error on " + std::string(name), " File error on " + without_padding(name),
                 reason) {}

// The aftermath is added to both forms, so that the screen and standard error tell the same, and
// the reason is carried over unchanged.
FileError::FileError(const FileError& failure, std::string_view aftermath)
    : FatalError(std::string(failure.what()).append("\n").append(aftermath),
                 std::string(failure.plain()).append("\n").append(aftermath), failure.reason()) {}

void FileError::show() const {
    FatalError::show();
    ring_bells(10);
}

BadLine::BadLine(std::string_view name, int line_number, std::string_view fault)
    : FatalError(std::string(name) + at_line(line_number, fault),
                 without_padding(name) + at_line(line_number, fault), {}) {}

FileTooLong::FileTooLong(std::string_view name, std::size_t most_bytes)
    : LimitReached("Limit reached: " + std::string(name) + " can hold at most " +
                   std::to_string(most_bytes) + " bytes.") {}

OutOfMemory::OutOfMemory(const std::string& message, Position position)
    : FatalError(message), position_(position) {}

void OutOfMemory::show() const {
    fresh_screen();
    // Unlike the console writer, put_text_at obeys no controls, so a line feed in this message
    // would be stored as a character and not start a new row.
    put_text_at(position_.row, position_.column, what());
}

}  // namespace faunarc
