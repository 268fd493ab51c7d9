#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace faunarc::platform {

/// A serial port that is only listened to, at the speed and framing with which it is found.
/// Port 0 is the file COM1 in the current directory if there is one, else /dev/ttyS0, and so on.
/// It is not touched until it is first used; one that cannot be opened sends nothing.
class SerialPort {
public:
    explicit SerialPort(int number);
    ~SerialPort();

    /// Drops whatever has arrived so far, and tries again to open a port that was not there.
    void start_listening();

    /// Whether anything can arrive at all.
    bool is_open() const { return line_ != nullptr; }

    /// The next byte, if one arrives within the time; a signal may end the wait sooner.
    std::optional<char> receive(std::chrono::milliseconds time);

private:
    class Line;

    int number_;
    std::unique_ptr<Line> line_;
};

}  // namespace faunarc::platform
