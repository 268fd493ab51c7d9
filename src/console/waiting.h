#pragma once

#include <optional>

#include "platform/serial_port.h"

namespace faunarc {

/// Leaves the screen to be read for so many units of 0.4 s.
void delay(int units);

void ring_bells(int count = 1);

/// Rings slowly enough for a message that lasts only as long as its bells to be read.
void sound_alarm(int bells);

/// Keeps the screen current and lets Ctrl-C through during work that reads and waits for nothing.
void attend();

/// The next byte from the port, unless a short time-out comes first.
std::optional<char> serial_receive(platform::SerialPort& port);

/// The next byte from the port however long it takes, or nothing when the user presses Esc.
std::optional<char> serial_wait(platform::SerialPort& port);

}  // namespace faunarc
