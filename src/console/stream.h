#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/bytes.h"
#include "platform/file.h"

namespace faunarc {

/// An open file with a position, fast for small reads anywhere and small writes in a row.
/// Every failure throws FileError. What is written counts only after flush, sync or close: a
/// stream that is just destroyed drops what it still holds, having nobody to tell of a failure.
class Stream {
public:
    Stream(platform::File file, std::string name);

    /// The name that errors give: the file's own, unless it has been given a label.
    const std::string& name() const { return name_; }
    void set_label(std::string label) { name_ = std::move(label); }

    Offset tell() const { return position_; }
    void seek(Offset position) { position_ = position; }
    Offset size();

    /// Fills the buffer as far as the file reaches, and tells how far that was.
    std::size_t read(WritableBytes buffer);

    /// Fills the buffer; a file that ends first is damaged.
    void read_exactly(WritableBytes buffer);

    /// A write that follows on from the last and fits beside it is only copied: listings make one
    /// for each line.
    void write(Bytes bytes) {
        if (position_ == unwritten_position_ + static_cast<Offset>(unwritten_size_) &&
            bytes.size() <= unwritten_.size() - unwritten_size_) {
            std::ranges::copy(bytes,
                              unwritten_.begin() + static_cast<std::ptrdiff_t>(unwritten_size_));
            unwritten_size_ += bytes.size();
            position_ += std::ssize(bytes);
        } else {
            write_slowly(bytes);
        }
    }
    void write(std::string_view text) { write(bytes_of(text)); }

    /// Forgets what was written since the last flush, as far as it has not reached the file.
    void drop_unwritten() { unwritten_size_ = 0; }

    void flush();

    /// Returns once everything written is on the disk.
    void sync();

    /// Goes on with a copy of its own of a file that has other names, which takes this one when
    /// it is closed, so that those keep their bytes.
    void unshare();

    /// Puts a file opened to replace another in that one's place, whole and on the disk.
    void take_name();

    /// Syncs first, if anything was written, so that a closed file is on the disk. A replacement
    /// takes its name then; one that is destroyed unclosed leaves the old file.
    void close();

    /// Lets go of a replacement as it stands, under its temporary name, for another to finish.
    void leave_draft() noexcept { file_.leave_draft(); }

    /// Whether this is a replacement that has not taken its name.
    bool is_draft() const { return file_.is_draft(); }

private:
    struct Block {
        Offset number = -1;
        std::vector<std::byte> bytes;
    };

    template <typename Operation>
    auto checked(Operation operation);
    Bytes cached_bytes_at(Offset position);
    void write_slowly(Bytes bytes);
    void write_through(Offset position, Bytes bytes);

    platform::File file_;
    std::string name_;
    Offset position_ = 0;
    std::vector<Block> blocks_;
    unsigned small_reads_ = 0;
    std::vector<std::byte> unwritten_;
    std::size_t unwritten_size_ = 0;
    Offset unwritten_position_ = 0;
};

/// Opens a file, or ends the program with "Cannot open" and its name.
Stream open_or_exit(const std::string& name, OpenMode mode);

/// Opens a file that the program can do without: nothing when the name is not there at all. One
/// that is there in any form but cannot be opened, a link that leads nowhere included, ends the
/// program.
std::optional<Stream> try_open(const std::string& name, OpenMode mode);

/// Ends the program with " File error on " unless all that was written has reached the file.
void check_file_error(Stream& stream);

}  // namespace faunarc
