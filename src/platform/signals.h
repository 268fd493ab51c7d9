#pragma once

#include <chrono>
#include <optional>

namespace faunarc::platform {

/// From now on signals only leave a note, so that the program acts on them where that is safe,
/// and a broken pipe or a file size limit is a failed write.
void catch_signals();

/// Runs the function, which must be safe in a signal handler, before a crash ends the process.
void before_crashing(void (*last_act)());

/// The signal that asked the program to end, or 0.
int ending_signal();

/// Whether Ctrl-Z was pressed since the last call.
bool take_suspend_request();

/// Whether the terminal was resized, or the program continued, since the last call.
bool take_redraw_request();

/// Stops the process as Ctrl-Z would have, and returns when it is continued.
void suspend_process();

/// Whether the descriptor can be read within the time. Signals do not shorten the wait.
bool wait_for_input(int descriptor, std::chrono::milliseconds time);

/// The same, without a limit when no time is given, but over as soon as a signal has left a note.
bool wait_for_input_or_signal(int descriptor, std::optional<std::chrono::milliseconds> time);

}  // namespace faunarc::platform
