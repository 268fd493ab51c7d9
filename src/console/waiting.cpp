/*
 * Times the pauses and bells of the programs and waits for bytes from a serial port. All pauses go
 * through the terminal of the machine. Waiting for a byte is a loop of short time-outs, with a
 * look at the keyboard after each.
 */
#include "console/waiting.h"

#include <chrono>

#include "console/console.h"
#include "console/keys.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

using namespace std::chrono_literals;

constexpr auto delay_unit = 400ms;
constexpr auto alarm_bell_time = 200ms;
constexpr auto serial_time_out = 25ms;
constexpr auto scripted_patience = 5s;

}  // namespace

void delay(int units) {
    // Five units, for example, are 2 seconds.
    platform::machine().terminal.pause(units * delay_unit);
}

void ring_bells(int count) {
    for (int bell = 0; bell < count; ++bell) {
        console_putc('\a');
    }
}

void sound_alarm(int bells) {
    for (int bell = 0; bell < bells; ++bell) {
        ring_bells();
        platform::machine().terminal.pause(alarm_bell_time);
    }
}

void attend() {
    platform::machine().terminal.attend();
}

std::optional<char> serial_receive(platform::SerialPort& port) {
    return port.receive(serial_time_out);
}

std::optional<char> serial_wait(platform::SerialPort& port) {
    const bool scripted = !platform::machine().terminal.is_interactive();
    // Adds up the time-outs rather than reading a clock, so the patience of 5 s is 200 empty
    // rounds of 25 ms.
    for (auto waited = 0ms;; waited += serial_time_out) {
        // Keys from a pipe never count as waiting, so a silent port would hold the run for ever.
        if (scripted && (!port.is_open() || waited >= scripted_patience)) {
            // Once patience has run out or the port is closed, the port is no longer asked. Other
            // keys are taken and dropped until an Esc comes.
            if (get_key() == Key::escape) {
                return std::nullopt;
            }
        } else if (const std::optional<char> byte = serial_receive(port)) {
            // While bytes keep coming, the pause below is not reached, so the screen is kept
            // current here.
            attend();
            return byte;
        } else if (pause_or_escape()) {
            return std::nullopt;
        }
    }
}

}  // namespace faunarc
