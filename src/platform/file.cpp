#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/system_call.h"

namespace faunarc::platform {
namespace {

// A writer does not wait at the open: a pipe that nobody reads is a printer that is not there.
int open_flags(OpenMode mode) {
    constexpr int always = O_CLOEXEC | O_NOCTTY;
    switch (mode) {
    case OpenMode::read:
        return always | O_RDONLY;
    case OpenMode::append:
        return always | O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;
    default:
        return always | O_RDWR | O_CREAT | O_NONBLOCK;
    }
}

struct stat status_of(int descriptor) {
    struct stat status {};
    checked(::fstat(descriptor, &status));
    return status;
}

void lock(int descriptor) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        errno = errno == EWOULDBLOCK ? EBUSY : errno;
        throw_system_error();
    }
}

}  // namespace

File::File(std::string_view name, OpenMode mode)
    : path_(host_path(name)), descriptor_(checked(::open(path_.c_str(), open_flags(mode), 0666))) {
    try {
        prepare(mode);
    } catch (...) {
        ::close(descriptor_);
        throw;
    }
}

File::File(File&& other) noexcept {
    *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(descriptor_, other.descriptor_);
    std::swap(regular_, other.regular_);
    std::swap(sequential_, other.sequential_);
    std::swap(name_on_disk_, other.name_on_disk_);
    return *this;
}

File::~File() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void File::prepare(OpenMode mode) {
    const struct stat status = status_of(descriptor_);
    if (S_ISDIR(status.st_mode)) {
        throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    }
    regular_ = S_ISREG(status.st_mode);
    sequential_ = !regular_ || mode == OpenMode::append;
    if (mode == OpenMode::read) {
        return;
    }
    checked(::fcntl(descriptor_, F_SETFL, open_flags(mode) & ~O_NONBLOCK));
    if (regular_) {
        lock(descriptor_);
        name_on_disk_ = status.st_size != 0;
    }
    if (mode == OpenMode::create) {
        make_empty();
    }
}

Offset File::size() const {
    return status_of(descriptor_).st_size;
}

std::size_t File::read(Offset offset, std::span<std::byte> buffer) const {
    std::span<std::byte> rest = buffer;
    while (!rest.empty()) {
        const ssize_t count = sequential_ ? ::read(descriptor_, rest.data(), rest.size())
                                          : ::pread(descriptor_, rest.data(), rest.size(), offset);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno == EINTR) {
            machine().terminal.attend();
            continue;
        }
        rest = rest.subspan(checked(count));
        offset += count;
    }
    return buffer.size() - rest.size();
}

void File::write(Offset offset, std::span<const std::byte> bytes) const {
    while (!bytes.empty()) {
        const std::size_t count = machine().disk.write(*this, offset, bytes);
        bytes = bytes.subspan(count);
        offset += static_cast<Offset>(count);
        if (!bytes.empty() && !regular_) {
            machine().terminal.attend();  // A stalled printer must not keep Ctrl-C waiting.
        }
    }
}

void File::make_empty() const {
    if (regular_ && size() != 0) {
        machine().disk.make_empty(*this);
    }
}

void File::sync() {
    if (regular_) {
        machine().disk.sync(*this);
    }
    if (!std::exchange(name_on_disk_, true)) {
        machine().disk.sync_directory(path_.parent_path());
    }
}

void File::close() {
    if (descriptor_ >= 0) {
        machine().disk.close(std::exchange(descriptor_, -1));
    }
}

}  // namespace faunarc::platform
