#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fileset/records.h"
#include "fileset/set_file.h"

namespace faunarc {

constexpr Offset entry_size = 14;

FaunalEntry unpack_entry(Bytes bytes);
void pack_entry(const FaunalEntry& entry, WritableBytes bytes);

/// How many whole entries a data file of this length has room for.
constexpr Offset entries_within(Offset length) {
    return std::max<Offset>(length - SetFile::header_size, 0) / entry_size;
}

/// The entries of a primary file or a subfile.
class DataFile {
public:
    DataFile(std::string name, Access access);
    explicit DataFile(SetFile file) : file_(std::move(file)) {}

    SetFile& file() { return file_; }

    /// How many entries there are, deleted ones included.
    EntryNumber count() const { return static_cast<EntryNumber>(entries_within(file_.end())); }

    FaunalEntry entry(EntryNumber number);

    void append(const FaunalEntry& entry);
    void replace(EntryNumber number, const FaunalEntry& entry);
    void remove_last();

private:
    SetFile file_;
};

/// Goes through a data file in order, much faster than asking for each entry, and in little memory.
class EntryReader {
public:
    explicit EntryReader(DataFile& data) : data_(data) {}

    bool at_end() const { return next_ == data_.count(); }

    /// The number of the entry that read() gives next.
    EntryNumber next_number() const { return next_; }

    FaunalEntry read();

private:
    DataFile& data_;
    EntryNumber next_ = 0;
    std::vector<std::byte> buffer_;
    Bytes unread_;
};

}  // namespace faunarc
