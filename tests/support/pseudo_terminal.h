#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    bool is_connected() const;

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

    /// Takes the settings that the line has now for those that it began with.
    void take_settings_as_found();

    /// Writes to the terminal as any other program on it might.
    void write_over(const std::string& bytes) const;

    /// The process group that the terminal is the foreground of.
    pid_t foreground() const;

private:
    std::string settings() const;

    int ours_ = -1;
    int theirs_ = -1;
    std::string found_settings_;
};

/// A process that runs under the shell on the terminal, and its state as the system shows it:
/// 'S' waits, 'T' is stopped.
struct Process {
    pid_t pid;
    std::string name;
    char state;
};

/// What a shell waits for when it takes the terminal back from its jobs.
enum class Jobs { stopped, gone };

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

    /// Waits until everything on the terminal waits with no time limit, the program for a key or
    /// for room to write, and all that it sent is read: the one sign that a listing is paused.
    testing::AssertionResult wait_until_idle();

    /// The exit status, or -1 when the program does not end by itself.
    int wait_for_end();

    /// The same, leaving what the program sends unread, as a stalled terminal would.
    int wait_for_end_unread();

    /// How many bytes the program has sent that are not read yet.
    int unread() const;

    /// The row that holds the cursor.
    int cursor_row() const;

    /// The processes that run under the shell, those that have ended left out.
    std::vector<Process> jobs() const;

    /// The process that runs the program of that name, if any.
    std::optional<Process> job(const std::string& program) const;

    /// The process group, and so the job, that the process belongs to.
    static pid_t group_of(pid_t process);

    /// Continues the stopped process as the function does (by a signal, or fg or bg typed at the
    /// shell), and waits until it has run since and waits again: it has then done what the
    /// continue makes it do, wherever it ends up.
    testing::AssertionResult continue_job(pid_t process, const std::function<void()>& continuation);

    /// Whether the process waits with a time limit, as a program in the background does while it
    /// looks for the terminal from time to time.
    static bool waits_a_while(pid_t process);

    /// Waits until the process, which looks for the terminal from time to time, has had a whole
    /// look since this was called.
    testing::AssertionResult wait_for_a_look(pid_t process);

    /// Holds the process as it comes back from a read that failed with the error, which the cause
    /// brings about, while the function runs; then lets it go on. So a test brings about what a
    /// busy machine may: the processor taken from the program just after that read.
    static testing::AssertionResult hold_after_failed_read(pid_t process, int error,
                                                           const std::function<void()>& cause,
                                                           const std::function<void()>& meanwhile);

    /// Whether the shell holds the terminal, rather than one of its jobs.
    bool shell_in_foreground() const;

    /// Starts another interactive shell from the shell, as a user who types its name there does,
    /// and takes it for the shell from then on: it leads a job of its own, but not the session.
    testing::AssertionResult start_inner_shell(const std::string& command);

    /// Waits until every job is stopped, with the shell in the foreground and the line set as the
    /// shell sets it, or until every job has ended; then takes in all that they sent.
    testing::AssertionResult wait_for_shell(Jobs jobs);

    /// Takes in all that has been sent to the terminal so far.
    testing::AssertionResult take_all_sent();

    std::string row(int number) const;
    std::string text() const;
    VTermScreenCell cell(int row_number, int column) const;

    bool shows_alternate_screen() const { return alternate_screen_; }

    /// Every cell with its attributes and colours, and the cursor: equal for one screen only.
    std::string picture() const;

    /// On the main screen, wrapping at the edge, with the cursor showing and the line's settings as
    /// they were.
    testing::AssertionResult is_restored() const;

    Line line;

private:
    bool take_output();
    bool wraps() const;
    int exit_status(const std::function<bool(const std::function<bool()>&)>& wait);

    VTerm* emulator_;
    VTermScreen* screen_;
    bool alternate_screen_ = false;
    bool cursor_visible_ = true;
    pid_t child_;
    pid_t shell_;
};

}  // namespace faunarc::test
