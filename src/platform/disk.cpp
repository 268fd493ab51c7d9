#include "platform/disk.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "platform/system_call.h"

namespace faunarc::platform {

std::size_t Disk::write(const File& file, Offset offset, std::span<const std::byte> bytes) {
    const ssize_t count = file.is_sequential()
                              ? ::write(file.descriptor(), bytes.data(), bytes.size())
                              : ::pwrite(file.descriptor(), bytes.data(), bytes.size(), offset);
    return count < 0 && errno == EINTR ? 0 : checked(count);
}

void Disk::make_empty(const File& file) {
    checked(::ftruncate(file.descriptor(), 0));
}

void Disk::sync(const File& file) {
    while (::fsync(file.descriptor()) != 0) {
        if (errno != EINTR) {
            throw_system_error();
        }
    }
}

void Disk::sync_directory(const std::filesystem::path& directory) {
    if (const int descriptor = ::open(directory.c_str(), O_RDONLY | O_CLOEXEC); descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void Disk::close(int descriptor) {
    checked(::close(descriptor));
}

void Disk::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    checked(std::rename(from.c_str(), to.c_str()));
}

void Disk::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw_system_error();
    }
}

FreeSpace Disk::free_space(const std::filesystem::path& directory) {
    struct statvfs status {};
    checked(::statvfs(directory.c_str(), &status));
    return {.clusters = status.f_bavail, .cluster_size = status.f_frsize};
}

}  // namespace faunarc::platform
