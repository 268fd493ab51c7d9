#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/file.h"

namespace faunarc::platform {

struct FreeSpace {
    std::uint64_t clusters = 0;
    std::uint64_t cluster_size = 0;
};

/// Everything that changes what is stored passes through here, so that a test can watch it or
/// make it fail. Failures throw std::system_error.
class Disk {
public:
    Disk() = default;
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;
    virtual ~Disk() = default;

    /// Writes some of the bytes, perhaps none when a signal came, and tells how many.
    virtual std::size_t write(const File& file, Offset offset, std::span<const std::byte> bytes);

    virtual void sync(const File& file);

    /// Has the system begin to write these bytes to the disk, and returns at once. It keeps
    /// nothing that a sync would not: a failure is left for the sync to report.
    virtual void start_write_back(const File& file, Offset offset, Offset length);

    /// Returns once the folder's names, of new and renamed files, are on the disk.
    virtual void sync_directory(const std::filesystem::path& directory);

    /// Gives the descriptor up even when it fails.
    virtual void close(int descriptor);

    virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to);

    /// A file that is not there is no failure.
    virtual void remove(const std::filesystem::path& path);

    /// What an ordinary user may still write on the file system that holds the directory.
    virtual FreeSpace free_space(const std::filesystem::path& directory);
};

}  // namespace faunarc::platform
