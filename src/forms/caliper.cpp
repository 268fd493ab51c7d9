/*
 * Reads a caliper's measurements from the serial port that the environment names, one character at
 * a time, until something ends the line.
 */
#include "forms/caliper.h"

#include <algorithm>

#include "console/console.h"
#include "console/text.h"
#include "console/waiting.h"
#include "platform/machine.h"

namespace faunarc {

int caliper_port() {
    // "2" gives port 1, no variable gives port 0, and zero or less gives -1.
    const int named = leading_integer(platform::environment_variable("KVRPORT").value_or("1"));
    return std::max(named, 0) - 1;
}

std::optional<std::string> Caliper::take_reading(std::size_t longest) {
    port_.start_listening();
    std::string reading;
    // Lets one character too many in, so the caller can tell an overlong reading from one of just
    // the longest size.
    while (reading.size() <= longest) {
        const std::optional<char> byte = serial_wait(port_);
        if (!byte) {
            return std::nullopt;
        }
        const bool line_end = *byte == '\r' || *byte == '\n';
        if (line_end && reading.empty()) {
            continue;  // On a slow line, the tail of the reading before.
        }
        if (line_end || *byte == '\0' || static_cast<unsigned char>(*byte) >= 0x80) {
            break;
        }
        reading += *byte;
        console_putc(*byte);
    }
    return reading;
}

}  // namespace faunarc
