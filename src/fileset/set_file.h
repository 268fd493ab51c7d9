#pragma once

#include <string>
#include <string_view>

#include "console/cached_file.h"
#include "fileset/replacement_record.h"

namespace faunarc {

enum class Access {
    read,
    salvage,  ///< Read as much as is there of a file that is shorter than its header says.
    update,   ///< Read and write; a missing file is created.
};

/// One file of a faunal file set: a header that holds the logical end, then the valid bytes.
/// What is appended counts only once the header has moved; bytes past the logical end are dead.
class SetFile {
public:
    static constexpr Offset header_size = 4;

    /// The header of a new file until it is complete. Nothing may read past it, salvage included:
    /// the bytes behind it may belong to a set that is half put in place.
    static constexpr std::string_view unfinished = "****";

    /// Opens a file of records of the size, and ends the program if its header is damaged.
    SetFile(std::string name, Access access, Offset record_size = 1);

    /// A new file that replaces the one of its name when it is closed. It reads as unfinished
    /// until its header is written.
    static SetFile replacing(const std::string& name);

    /// Ends the program because of what the file holds.
    [[noreturn]] void report_damage(std::string_view reason) const;

    /// Does that for a file that could only be salvaged.
    void report_if_cut_short() const;

    /// Whether the file is shorter than its header says, so that only part of it can be read.
    bool cut_short() const { return cut_short_; }

    /// Has failed writes reported under this label instead of the file's name.
    void set_label(std::string label) { stream().set_label(std::move(label)); }

    /// The logical end, counting what has been appended.
    Offset end() const { return end_; }

    /// The logical end that the header holds; 0 while the file has no valid header.
    Offset committed_end() const { return committed_end_; }

    /// Fills the buffer from the offset on; bytes outside the valid part are damage.
    void read(Offset offset, WritableBytes buffer);

    void append(Bytes bytes);

    /// Replaces valid bytes in place.
    void overwrite(Offset offset, Bytes bytes);

    /// Moves the logical end back. The bytes behind it need no longer reach the file.
    void cut_back(Offset end);

    /// Hands what was written to the host, where a full disk shows.
    void flush();

    /// Returns once what was written is on the disk.
    void sync();

    /// Commits: the valid bytes reach the disk, and then the header that makes them count.
    void update_header();

    void close_with_header();

    /// Goes back to an end that was committed before, header and all, on the disk: for a commit
    /// of several files that failed part of the way.
    void take_back(Offset committed_end);

    /// Goes on with a copy of its own where the file has other names, which keep their bytes.
    void unshare() { stream().unshare(); }

    /// Puts a replacement in the place of the old file, with what it holds so far.
    void take_name() { stream().take_name(); }

    /// Closes without committing; a replacement still takes its name.
    void close();

    /// Lets go of a replacement as it stands, under its temporary name, for another to finish.
    void leave_draft() noexcept { stream().leave_draft(); }

    /// Whether this is a replacement that has not taken its name.
    bool is_draft() { return stream().is_draft(); }

    /// What a replacement holds, header and all, read back from the disk.
    FileMark mark() { return mark_of(stream()); }

private:
    SetFile(Stream stream, Offset end);

    Offset seek_logical_end(Access access, Offset record_size);
    Stream& stream() { return std::get<Stream>(file_); }

    std::string name_;
    CachedFile file_;
    Offset committed_end_ = 0;  // 0 while the file has no valid header.
    bool cut_short_ = false;
    bool unsynced_ = false;
    Offset end_;
};

}  // namespace faunarc
