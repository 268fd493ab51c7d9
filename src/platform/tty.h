#pragma once

#include <string_view>

namespace faunarc::platform {

/// Whether standard input and standard output are terminals.
bool input_is_tty();
bool output_is_tty();

/// Switches to single keys without echo, and to the alternate screen, as far as there is a
/// terminal. May be repeated, since a shell resets the terminal while a program is stopped.
void take_over_tty();

/// Puts the terminal back as take_over_tty found it. Safe in a signal handler.
void restore_tty();

/// Whether the terminal is known to be smaller than the screen.
bool tty_is_too_small();

/// Sends the bytes to standard output. A terminal that has gone shows as the end of the input.
void write_to_tty(std::string_view bytes);

}  // namespace faunarc::platform
