#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <string>

namespace faunarc::test {

/// Both ends of a pseudo-terminal, as a terminal emulator or a device on a serial line holds them.
class Line {
public:
    Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line();

    /// The name by which a program opens its end.
    std::string device() const;

    void send(const std::string& bytes) const;

    /// What the program has sent, after a short wait if that is nothing yet.
    std::string receive() const;

    void resize(int rows, int columns) const;
    void hang_up();

    /// How many bytes the program has sent that are not received yet.
    int unread() const;

    /// How many bytes typed the program has not read yet.
    int unread_keys() const;

    /// Fills the line with bytes that show nothing, as a terminal that reads nothing leaves it
    /// full: what the program sends then waits until the line is read.
    void fill() const;

    /// Holds what the program sends, as a terminal that has sent XOFF, until output resumes.
    void stop_output() const;
    void resume_output() const;

    /// Whether the line has the settings that it began with.
    bool is_as_found() const;

private:
    std::string settings() const;

    int ours_ = -1;
    int theirs_ = -1;
    std::string found_settings_;
};

/// A shell command running on a terminal that libvterm emulates.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::string& command, int rows = 25);
    ~PseudoTerminal();

    void type(const std::string& script) const;
    void resize(int rows);
    void signal(int number) const;

    /// Stops the program, as a busy machine leaves one without time, once it has stopped; and
    /// lets it go on.
    void freeze() const;
    void thaw() const;

    /// Takes in the program's output until the text is on the screen.
    testing::AssertionResult wait_for(const std::string& text);
    testing::AssertionResult wait_until(const std::function<bool()>& condition);

    /// Waits until the program has stopped sending: the one sign that a listing is paused.
    testing::AssertionResult wait_until_idle();

    /// The exit status, or -1 when the program does not end by itself.
    int wait_for_end();

    /// The same, leaving what the program sends unread, as a stalled terminal would.
    int wait_for_end_unread();

    /// How many bytes the program has sent that are not read yet.
    int unread() const;

    /// The row that holds the cursor.
    int cursor_row() const;

    std::string row(int number) const;
    std::string text() const;
    VTermScreenCell cell(int row_number, int column) const;

    /// Every cell with its attributes and colours, and the cursor: equal for one screen only.
    std::string picture() const;

    /// On the main screen, with the cursor showing and the line's settings as they were.
    bool is_restored() const;

    Line line;

private:
    bool take_output();
    int exit_status(const std::function<bool(const std::function<bool()>&)>& wait);

    VTerm* emulator_;
    VTermScreen* screen_;
    bool alternate_screen_ = false;
    bool cursor_visible_ = true;
    pid_t child_;
};

}  // namespace faunarc::test
