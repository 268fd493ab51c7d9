#pragma once

#include <chrono>
#include <optional>

namespace faunarc::platform {

/// From now on signals only leave a note, so that the program acts on them where that is safe,
/// and a broken pipe or a file size limit is a failed write. A signal that was ignored when the
/// program started stays ignored, as nohup and the like expect.
void catch_signals();

/// Runs the function, which must be safe in a signal handler, before a crash ends the process.
void before_crashing(void (*last_act)());

/// The signal that asked the program to end, or 0.
int ending_signal();

/// Whether Ctrl-Z was pressed and the program was not continued since, by whatever signal. The
/// request stands until the program stops or drops it.
bool suspend_requested();

/// Whether the terminal was resized, or the program continued, since the last call.
bool take_redraw_request();

/// Whether a request to end, a resize or a continue has left a note that nobody has taken yet, or
/// a wait was cut short by Ctrl-Z. Costs no system call.
bool signal_noted();

/// Stops the process as Ctrl-Z asked, and returns when it is continued. Does nothing once the
/// program has been continued since Ctrl-Z, or asked to end: then nobody waits for the stop.
void suspend_process();

/// While it lives, Ctrl-Z stops the program at once, as it stops a program that this one runs and
/// waits for, which inherits that.
class SuspendsAtOnce {
public:
    SuspendsAtOnce();
    SuspendsAtOnce(const SuspendsAtOnce&) = delete;
    SuspendsAtOnce& operator=(const SuspendsAtOnce&) = delete;
    ~SuspendsAtOnce();

private:
    bool held_back_;
};

/// While it lives, the signal waits, unless it was held back already. For SIGTTOU and SIGTTIN that
/// means that the terminal cannot stop the program for writing or reading from the background:
/// the write goes out, and the read fails.
class HeldBack {
public:
    explicit HeldBack(int signal);
    HeldBack(const HeldBack&) = delete;
    HeldBack& operator=(const HeldBack&) = delete;
    ~HeldBack();

private:
    int signal_;
    bool was_held_;
};

/// Whether the descriptor can be read within the time. Signals do not shorten the wait.
bool wait_for_input(int descriptor, std::chrono::milliseconds time);

/// The same, without a limit when no time is given, but over as soon as a signal has left a note
/// or Ctrl-Z is pressed. Without a descriptor (-1) it only waits.
bool wait_for_input_or_signal(int descriptor, std::optional<std::chrono::milliseconds> time);

/// Whether the descriptor can be written; over, with false, as soon as a request to end is noted.
bool wait_for_output(int descriptor);

}  // namespace faunarc::platform
