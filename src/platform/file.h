#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace faunarc {

/// A place in a file, or a length, in bytes.
using Offset = std::int64_t;

/// Every mode but read locks the file against other writers before anything in it changes.
enum class OpenMode {
    read,
    update,  ///< Read and write; created when missing, never emptied.
    create,  ///< Read and write; created, or emptied. For work files, which nobody keeps.
    append,  ///< Write at the end only; created when missing.
    /// Read and write a new file that takes the name only when it is closed. Until then it lies
    /// beside the old file under a temporary name, and the old one stays as it was, locked against
    /// others; a file that is destroyed unclosed is removed, and the old one is kept.
    replace,
};

}  // namespace faunarc

namespace faunarc::platform {

/// An open host file, without buffering. Failures throw std::system_error. Only a file opened to
/// append may be a device or a pipe; anything else but a regular file is refused at once.
class File {
public:
    File(std::string_view name, OpenMode mode);
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    const std::filesystem::path& path() const { return path_; }
    int descriptor() const { return descriptor_; }

    /// Devices, pipes and files opened to append take their bytes in order, whatever the offset.
    bool is_sequential() const { return sequential_; }

    Offset size() const;

    /// Fills the buffer as far as the file reaches, and tells how far that was.
    std::size_t read(Offset offset, std::span<std::byte> buffer) const;

    void write(Offset offset, std::span<const std::byte> bytes) const;
    void make_empty() const;

    /// Returns once all that was written, and the name of a new file, is on the disk.
    void sync();

    /// Puts a replacement in the place of the old file: synced, renamed over it, and the folder
    /// synced. Nothing for any other file.
    void take_name();

    /// A replacement takes its name first.
    void close();

private:
    void prepare(OpenMode mode);
    void lock_replaced_file();
    void abandon() noexcept;

    std::filesystem::path path_;
    std::filesystem::path replaced_path_;  // Empty unless this replaces a file, until it does.
    int replaced_descriptor_ = -1;         // Holds the old file's lock meanwhile.
    int descriptor_ = -1;
    bool regular_ = false;
    bool locked_ = false;
    bool sequential_ = false;
    bool name_on_disk_ = true;
};

}  // namespace faunarc::platform
