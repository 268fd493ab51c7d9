#include "support/watched_disk.h"

#include <system_error>

namespace faunarc::test {
namespace {

[[noreturn]] void fail() {
    throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
}

}  // namespace

std::size_t WatchedDisk::write(const platform::File& file, Offset offset,
                               std::span<const std::byte> bytes) {
    if (allows({DiskStep::write, file.path().filename(), offset})) {
        return Disk::write(file, offset, bytes);
    }
    // As on a disk that fills up, some of what would make the file longer still arrives.
    if (offset >= file.size() && offset > 0) {
        Disk::write(file, offset, bytes.first(bytes.size() / 2));
    }
    fail();
}

void WatchedDisk::make_empty(const platform::File& file) {
    ask(DiskStep::make_empty, file.path());
    Disk::make_empty(file);
}

void WatchedDisk::sync(const platform::File& file) {
    ask(DiskStep::sync, file.path());
}

void WatchedDisk::close(int descriptor) {
    Disk::close(descriptor);
    ask(DiskStep::close, "");
}

void WatchedDisk::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    ask(DiskStep::rename, to);
    Disk::rename(from, to);
}

void WatchedDisk::remove(const std::filesystem::path& path) {
    ask(DiskStep::remove, path);
    Disk::remove(path);
}

platform::FreeSpace WatchedDisk::free_space(const std::filesystem::path& directory) {
    return has_room ? Disk::free_space(directory) : platform::FreeSpace();
}

void WatchedDisk::ask(DiskStep::Kind kind, const std::filesystem::path& path) const {
    if (!allows({kind, path.filename()})) {
        fail();
    }
}

}  // namespace faunarc::test
