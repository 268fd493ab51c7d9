#include "console/errors.h"

#include <algorithm>

#include "console/console.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc {

FatalError::FatalError(const std::string& message, std::string_view reason)
    : std::runtime_error(message), reason_(std::string(reason)) {}

void FatalError::show() const {
    // A hidden cursor lies below the screen, where the start of the message would be lost.
    set_cursor(std::min(cursor_row(), screen_rows - 1), 1);
    console_puts("\n");
    clear_row(cursor_row());
    console_puts(what());
}

CannotOpen::CannotOpen(std::string_view name, std::string_view reason)
    : FatalError("Cannot open " + std::string(name), reason) {}

FileError::FileError(std::string_view name, std::string_view reason)
    : FatalError(" File error on " + std::string(name), reason) {}

void FileError::show() const {
    FatalError::show();
    ring_bells(10);
}

BadLine::BadLine(std::string_view name, int line_number, std::string_view fault)
    : FatalError(std::string(name) + ", line " + std::to_string(line_number) + ": " +
                 std::string(fault)) {}

FileTooLong::FileTooLong(std::string_view name, std::size_t most_bytes)
    : LimitReached("Limit reached: " + std::string(name) + " can hold at most " +
                   std::to_string(most_bytes) + " bytes.") {}

OutOfMemory::OutOfMemory(const std::string& message, Position position)
    : FatalError(message), position_(position) {}

void OutOfMemory::show() const {
    fresh_screen();
    put_text_at(position_.row, position_.column, what());
}

}  // namespace faunarc
