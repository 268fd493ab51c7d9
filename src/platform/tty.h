#pragma once

#include <chrono>
#include <string_view>

namespace faunarc::platform {

/// Opens on /dev/null whichever of standard input, output and error is closed, before any file
/// of the program's can take its number and be read as keys or written as a screen.
void open_closed_standard_streams();

/// Why the screens cannot be shown where they would go (empty when they can): keys come from a
/// terminal but the screens would not go to it, or the terminal has no known way to show them.
std::string_view why_screens_cannot_show();

/// Whether standard input and standard output are terminals.
bool input_is_tty();
bool output_is_tty();

/// Whether this program may change the terminal and write to it: its process group is the
/// terminal's foreground group, or there is no job control to share the terminal by.
bool holds_tty();

/// Switches to single keys without echo, and to the alternate screen, as far as there is a
/// terminal and the program holds it; tells whether it does. May be repeated, since a shell
/// resets the terminal while a program is stopped.
bool take_over_tty();

/// How long a restore waits for a terminal that takes no output: no longer may it hold up the end.
inline constexpr std::chrono::seconds patience_at_the_end{1};

/// Leaves the program's screen, also where the shell has already taken the terminal back, and puts
/// the modes back as take_over_tty found them where the program still holds it; without waiting
/// long for a terminal that does not read. Safe in a signal handler.
void restore_tty();

/// Leaves the program's screen, as restore_tty does, once the shell that runs the program's job
/// holds the terminal, since the shell would otherwise work on that screen. While another job
/// holds it, the terminal shows that job's screen, and nothing is written to it; where that job
/// takes single keys, as a program with a screen of its own does, that screen takes the program's
/// place, and the program only puts back the modes that it set, leaving the shell's lines and
/// prompt as they are.
void leave_screen_to_shell();

/// Throws away what was typed and is not read yet.
void drop_unread_keys();

/// Whether the terminal of the keys has gone: hung up, or closed at its other end.
bool tty_has_gone();

/// Whether the terminal is known to be smaller than the screen.
bool tty_is_too_small();

/// Sends the bytes to standard output, as far as the program holds the terminal. A terminal that
/// has gone shows as the end of the input; a request to end cuts short a write that nobody reads.
void write_to_tty(std::string_view bytes);

}  // namespace faunarc::platform
