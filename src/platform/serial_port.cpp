#include "platform/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/paths.h"
#include "platform/signals.h"

namespace faunarc::platform {
namespace {

std::filesystem::path device_of(int port_number) {
    const std::string local_name = "COM" + std::to_string(port_number + 1LL);
    return file_exists(local_name) ? host_path(local_name).string()
                                   : "/dev/ttyS" + std::to_string(port_number);
}

}  // namespace

/// The open device. It stays open between readings, since a closed one would echo again.
class SerialPort::Line {
public:
    explicit Line(int descriptor) : descriptor_(descriptor) {
        if (termios settings{}; ::tcgetattr(descriptor_, &settings) == 0) {
            found_settings_ = settings;
            settings.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | IXOFF | PARMRK);
            settings.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
            settings.c_cc[VMIN] = 1;
            settings.c_cc[VTIME] = 0;
            ::tcsetattr(descriptor_, TCSANOW, &settings);
        }
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    ~Line() {
        if (found_settings_) {
            ::tcsetattr(descriptor_, TCSANOW, &*found_settings_);
        }
        ::close(descriptor_);
    }

    int descriptor() const { return descriptor_; }

    /// Whether the device is still there; an adapter may have been unplugged since the last time.
    bool drop_waiting_bytes() const {
        if (found_settings_) {
            return ::tcflush(descriptor_, TCIFLUSH) == 0;
        }
        int waiting = 0;
        ::ioctl(descriptor_, FIONREAD, &waiting);
        while (waiting > 0 && read_byte()) {
            --waiting;
        }
        return true;
    }

    std::optional<char> read_byte() const {
        char byte = 0;
        return ::read(descriptor_, &byte, 1) == 1 ? std::optional(byte) : std::nullopt;
    }

private:
    int descriptor_;
    std::optional<termios> found_settings_;
};

SerialPort::SerialPort(int number) : number_(number) {}

SerialPort::~SerialPort() = default;

void SerialPort::start_listening() {
    if (line_ && line_->drop_waiting_bytes()) {
        return;
    }
    line_.reset();
    const int descriptor =
        ::open(device_of(number_).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0) {
        line_ = std::make_unique<Line>(descriptor);
        line_->drop_waiting_bytes();
    }
}

std::optional<char> SerialPort::receive(std::chrono::milliseconds time) {
    // A signal cuts the wait short, so that Ctrl-Z takes effect while the caliper is awaited.
    if (line_ && !wait_for_input_or_signal(line_->descriptor(), time)) {
        return std::nullopt;
    }
    const std::optional<char> byte = line_ ? line_->read_byte() : std::nullopt;
    if (!byte) {
        wait_for_input_or_signal(-1, time);  // A dead line is always ready; do not spin on it.
    }
    return byte;
}

}  // namespace faunarc::platform
