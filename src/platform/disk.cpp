/*
 * Carries out storage changes as system calls and turns their failures into exceptions. Disk holds
 * no state: callers bring an open File, a descriptor or a path, and keep the order.
 * File::take_name, for one, syncs the draft, renames it, then syncs the folder.
 */
#include "platform/disk.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>

#include "platform/system_call.h"

namespace faunarc::platform {

std::size_t Disk::write(const File& file, Offset offset, std::span<const std::byte> bytes) {
    // A pipe has no offsets and would fail pwrite, so sequential files ignore the offset.
    const ssize_t count = file.is_sequential()
                              ? ::write(file.descriptor(), bytes.data(), bytes.size())
                              : ::pwrite(file.descriptor(), bytes.data(), bytes.size(), offset);
    // Zero makes the loop in File::write offer the same bytes again.
    return count < 0 && errno == EINTR ? 0 : checked(count);
}

namespace {

void sync_descriptor(int descriptor) {
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR) {
            throw_system_error();
        }
    }
}

}  // namespace

void Disk::sync(const File& file) {
    sync_descriptor(file.descriptor());
}

void Disk::start_write_back(const File& file, Offset offset, Offset length) {
    ::sync_file_range(file.descriptor(), offset, length, SYNC_FILE_RANGE_WRITE);
}

void Disk::sync_directory(const std::filesystem::path& directory) {
    const int descriptor = checked(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    try {
        sync_descriptor(descriptor);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    ::close(descriptor);
}

void Disk::close(int descriptor) {
    // Not repeated after EINTR: Linux has freed the number by then, and another open may hold it.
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
    // f_bavail counts units of f_frsize: 1000 clusters of 4096 are 4,096,000 bytes.
    return {.clusters = status.f_bavail, .cluster_size = status.f_frsize};
}

}  // namespace faunarc::platform
