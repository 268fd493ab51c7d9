#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace faunarc {

/// Ends the program with status 2. The message, of one line or more, is shown at the cursor and,
/// once the terminal is restored, on standard error, where the reason follows it.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message, std::string_view reason = {});

    std::string_view reason() const { return reason_.what(); }

    /// The message, line by line, as the screen shows it.
    std::vector<std::string_view> lines() const;

    /// The same, as standard error repeats it: each file's name alone, without the blanks that a
    /// folder of the path table puts before it on the screen.
    std::vector<std::string_view> plain_lines() const;

    virtual void show() const;
    virtual int status() const { return 2; }

protected:
    FatalError(const std::string& message, const std::string& plain, std::string_view reason);

    std::string_view plain() const { return plain_.what(); }

private:
    std::runtime_error reason_;  // Strings that can be copied without throwing.
    std::runtime_error plain_;
};

class CannotOpen : public FatalError {
public:
    CannotOpen(std::string_view name, std::string_view reason);
};

/// A file could not be read or written.
class FileError : public FatalError {
public:
    FileError(std::string_view name, std::string_view reason);

    /// The same failure, with a line on what it leaves that the user must know before going on.
    FileError(const FileError& failure, std::string_view aftermath);

    void show() const override;
};

/// A file was read, but what it holds cannot be right.
class Damage : public FileError {
public:
    using FileError::FileError;
};

/// A line of a text file that the user wrote cannot be used.
class BadLine : public FatalError {
public:
    BadLine(std::string_view name, int line_number, std::string_view fault);
};

/// Something does not fit the file format that must hold it. Nothing of it has been written.
class LimitReached : public FatalError {
public:
    using FatalError::FatalError;
};

/// A file is longer than its format allows, so that it cannot be the file that its name says.
class FileTooLong : public LimitReached {
public:
    FileTooLong(std::string_view name, std::size_t most_bytes);
};

/// Ends the program with status 1 and the message alone on the screen.
class OutOfMemory : public FatalError {
public:
    OutOfMemory(const std::string& message, Position position);

    void show() const override;
    int status() const override { return 1; }

private:
    Position position_;
};

/// The user's own way out of a prompt: ends the program at once, with status 0.
struct UserQuit : std::exception {};

}  // namespace faunarc
