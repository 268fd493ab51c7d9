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
    create,  ///< Read and write; created, or emptied.
    append,  ///< Write at the end only; created when missing.
};

}  // namespace faunarc

namespace faunarc::platform {

/// An open host file, device or pipe, without buffering. Failures throw std::system_error.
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

    void close();

private:
    void prepare(OpenMode mode);

    std::filesystem::path path_;
    int descriptor_ = -1;
    bool regular_ = false;
    bool sequential_ = false;
    bool name_on_disk_ = true;
};

}  // namespace faunarc::platform
