/*
 * Reads and writes a file whose header records where its valid bytes end. Opening takes the
 * logical end from the header, append writes there and moves it on in memory, and update_header
 * commits it. Bytes past the committed end do not count at the next opening, so a run that stops
 * early leaves the earlier contents in force.
 */
#include "fileset/set_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "console/errors.h"

namespace faunarc {
namespace {

using Header = std::array<std::byte, SetFile::header_size>;

constexpr Offset largest_end = std::numeric_limits<std::int32_t>::max();

// Goes through overwrite, which marks the file as unsynced, so that the sync here is really
// carried out.
void write_header(SetFile& file, Offset end) {
    Header header{};
    store_number<SetFile::header_size>(header, 0, end);
    file.overwrite(0, header);
    file.sync();
}

}  // namespace

SetFile::SetFile(std::string name, Access access, Offset record_size)
    : name_(std::move(name)),
      file_(cached_open(name_, access == Access::update ? OpenMode::update : OpenMode::read)),
      end_(seek_logical_end(access, record_size)) {}

// The name must be taken before the stream is moved away.
SetFile::SetFile(Stream stream, Offset end)
    : name_(stream.name()), file_(std::move(stream)), end_(end) {}

SetFile SetFile::replacing(const std::string& name) {
    Stream stream = open_or_exit(name, OpenMode::replace);
    // Until a header replaces this mark, opening the file reports it as never finished.
    stream.write(unfinished);
    stream.flush();
    return SetFile(std::move(stream), header_size);
}

Offset SetFile::seek_logical_end(Access access, Offset record_size) {
    Header header{};
    const bool whole = cached_read(header, file_) == header.size();
    if (whole && std::ranges::equal(header, bytes_of(unfinished))) {
        report_damage("it was never finished");
    }
    committed_end_ = whole ? static_cast<std::int32_t>(load_number<header_size>(header)) : 0;
    if (committed_end_ == 0) {
        return header_size;  // New, or left by a first run that never closed it.
    }
    if (const Offset length = cached_size(file_); committed_end_ > length) {
        cut_short_ = true;
        if (access != Access::salvage) {
            report_if_cut_short();
        }
        // Rounds down to a whole record: with records of 10 bytes, 37 bytes after the header count
        // as 30.
        return length - (length - header_size) % record_size;
    }
    if (committed_end_ < header_size || (committed_end_ - header_size) % record_size != 0) {
        report_damage("its header is not the end of a record");
    }
    return committed_end_;
}

void SetFile::report_damage(std::string_view reason) const {
    throw Damage(name_, reason);
}

void SetFile::report_if_cut_short() const {
    if (cut_short_) {
        report_damage("it is shorter than its header says: cut off, or never finished");
    }
}

void SetFile::read(Offset offset, WritableBytes buffer) {
    // The bound is the logical end, so bytes appended in this run can be read before they are
    // committed, and leftovers past the end cannot.
    if (offset < header_size || offset + std::ssize(buffer) > end_) {
        report_damage("something that an entry refers to is not in it");
    }
    cached_seek(file_, offset);
    if (cached_read(buffer, file_) != buffer.size()) {
        report_damage("it has shrunk since it was opened");
    }
}

void SetFile::append(Bytes bytes) {
    if (end_ + std::ssize(bytes) > largest_end) {
        throw LimitReached("Limit reached: a file holds at most 2147483647 bytes.");
    }
    // True after cut_back: with 100 committed and the end cut to 80, the header says 80 before new
    // bytes go there.
    if (end_ < committed_end_) {
        update_header();  // The place must stop counting before it is half overwritten.
    }
    overwrite(end_, bytes);
    end_ += std::ssize(bytes);
}

void SetFile::overwrite(Offset offset, Bytes bytes) {
    unsynced_ = true;
    stream().seek(offset);
    stream().write(bytes);
}

void SetFile::cut_back(Offset end) {
    stream().drop_unwritten();
    end_ = end;
}

void SetFile::flush() {
    check_file_error(stream());
}

void SetFile::sync() {
    if (unsynced_) {
        stream().sync();
        unsynced_ = false;
    }
}

void SetFile::update_header() {
    // The contents must be on the disk before a header that counts them.
    sync();
    if (end_ != committed_end_) {
        write_header(*this, end_);
        committed_end_ = end_;
    }
}

// The header is written whatever it holds now: the failed commit may have written it, or not.
void SetFile::take_back(Offset committed_end) {
    // A file that was never committed has 0 here, but its contents still begin after the header.
    cut_back(std::max(committed_end, header_size));
    write_header(*this, committed_end);
    committed_end_ = committed_end;
}

void SetFile::close_with_header() {
    update_header();
    close();
}

void SetFile::close() {
    cached_close(file_);
}

}  // namespace faunarc
