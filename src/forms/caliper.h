#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/serial_port.h"

namespace faunarc {

/// The serial port, from 0, that KVRPORT names from 1.
int caliper_port();

/// A digital caliper that sends each reading as a line of text.
class Caliper {
public:
    explicit Caliper(int port) : port_(port) {}

    /// Waits for the next reading and echoes it at the cursor; nothing when Esc is pressed first.
    /// A reading that runs on is broken off as soon as it is longer than it may be.
    std::optional<std::string> take_reading(std::size_t longest);

private:
    platform::SerialPort port_;
};

}  // namespace faunarc
