#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

namespace faunarc {

/// A place in a file, or a length, in bytes.
using Offset = std::int64_t;

/// Every mode but read locks the file against other writers and readers before anything in it
/// changes; read locks a file against writers only, so that a reader never sees a set half made.
enum class OpenMode {
    read,
    update,  ///< Read and write; created when missing, never emptied.
    /// Read and write a new, empty file: whatever stood at the name, a link included, is removed
    /// first and never followed. For work files, which nobody keeps.
    create,
    append,  ///< Write at the end only; created when missing.
    /// Read and write a new file that takes the name only when it is closed. Until then it lies
    /// beside the old file under a temporary name, and the old one stays as it was, locked against
    /// others; a file that is destroyed unclosed is removed, and the old one is kept. The new file
    /// is the program's own, whatever stood at the temporary name, with the old one's rights; an
    /// old file that may not be written is refused.
    replace,
    /// As replace, for a name that the program keeps for itself: the record of a replacement, a
    /// work file that one program hands to the next, a copy of the options for other tools.
    /// Whatever stands at the name, a link included, gives way to the new file and is neither
    /// followed nor written.
    replace_own,
};

}  // namespace faunarc

namespace faunarc::platform {

/// Another program holds the file, so that this one may not have it now (EBUSY).
class FileInUse : public std::system_error {
public:
    explicit FileInUse(bool by_writer);

    /// Whether the other program writes the file, rather than reads it.
    bool by_writer() const { return by_writer_; }

private:
    bool by_writer_;
};

/// Another program has held the folder, in which this one is to make a draft, for longer than
/// making a draft takes: it has been stopped, or is none of these programs (EBUSY).
class FolderInUse : public std::system_error {
public:
    FolderInUse();
};

/// A hold on a regular file for as long as this lives: shared among readers, or one writer's
/// alone; taken at once or not at all (FileInUse). A program may read again, under any name, what
/// it already holds, and the file stays held until its last hold goes; but it is refused as any
/// other program would be when it would write what it already reads or writes.
class FileLock {
public:
    enum class Sharing { readers, one_writer };

    FileLock(int descriptor, Sharing sharing);
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

private:
    std::optional<std::pair<dev_t, ino_t>> file_;
};

/// What stands at the temporary name of a replacement cannot be cleared away, a folder say: the
/// failure is the draft's, not that of the file that it replaces.
class DraftInTheWay : public std::system_error {
public:
    using std::system_error::system_error;
};

/// An open host file, without buffering. Failures throw std::system_error. Only a file opened to
/// append may be a device or a pipe, and only such a one may be reached through a link; anything
/// else but a regular file is refused at once.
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

    /// A replacement has the disk begin on what it holds as it grows, since it is to be synced
    /// whole before it takes its name.
    void write(Offset offset, std::span<const std::byte> bytes);

    /// Returns once all that was written, and the name of a new file, is on the disk.
    void sync();

    /// Where the file has other names, such as hard links in a backup, goes on with a copy of its
    /// own that takes this name when it is closed: what is written from now on changes this name
    /// alone, and every other keeps the bytes that it had.
    void unshare();

    /// Puts a replacement in the place of the old file: synced, renamed over it, and the folder
    /// synced. Nothing for any other file.
    void take_name();

    /// A replacement takes its name first.
    void close();

    /// Lets go of a replacement as it stands, under its temporary name, so that it outlives the
    /// program: for a draft that belongs to a set whose replacement is already committed.
    void leave_draft() noexcept;

    /// Whether this is a replacement that has not taken its name, and has not been let go of.
    bool is_draft() const { return !replaced_path_.empty(); }

private:
    void prepare(OpenMode mode);
    std::optional<struct stat> lock_replaced_file(OpenMode mode);
    void make_new(OpenMode mode, const std::optional<struct stat>& replaced);
    void copy_from_replaced();
    void abandon() noexcept;
    void start_write_back(Offset written_to);

    std::filesystem::path path_;
    std::filesystem::path replaced_path_;    // Empty unless this replaces a file, until it does.
    int replaced_descriptor_ = -1;           // Holds the old file meanwhile,
    std::optional<FileLock> replaced_lock_;  // locked against others.
    int descriptor_ = -1;
    bool regular_ = false;
    bool sequential_ = false;
    bool name_on_disk_ = true;
    Offset written_back_ = 0;  // A replacement's bytes up to here are on their way to the disk.
    std::optional<FileLock> lock_;
};

/// What a replacement of the named file puts its new file in the place of: the file itself, or
/// what the name leads to when it is a link, so that the link stays a link.
std::filesystem::path replacement_target(std::string_view name);

/// The draft that a replacement of the named file left beside its target, under the target's name
/// with "$" added, found whatever its case as every name is: a regular file, whatever its number
/// of names, never a link. Nothing when there is none. Whether it is the one that its run made is
/// for the caller to tell.
std::optional<std::filesystem::path> left_draft(std::string_view name);

}  // namespace faunarc::platform
