/*
 * Translates faunal entries to and from their packed bytes, and reads, adds and replaces them by
 * number in a file. Numbers count from 0 here, so an entry's offset follows directly from its
 * number. pack_entry and unpack_entry must agree on every offset and shift, since one reads what
 * the other wrote. EntryReader serves reading in sequence, fetching many entries at once.
 */
#include "fileset/data_file.h"

#include <array>
#include <utility>

namespace faunarc {
namespace {

using PackedEntry = std::array<std::byte, entry_size>;

Offset offset_of(EntryNumber number) {
    return SetFile::header_size + entry_size * number;
}

PackedEntry packed(const FaunalEntry& entry) {
    // Zeroed first, so that a byte which pack_entry does not set still has a fixed value.
    PackedEntry bytes{};
    pack_entry(entry, bytes);
    return bytes;
}

}  // namespace

FaunalEntry unpack_entry(Bytes bytes) {
    const auto word = [&](std::size_t offset) {
        return static_cast<std::uint16_t>(load_number<2>(bytes, offset));
    };
    // Shifts first and masks afterwards: a byte 7 of 0x5A gives part 5 and fragment 10.
    const auto bits = [&](std::size_t offset, int shift, unsigned mask) {
        return static_cast<CodeNumber>(load_number<1>(bytes, offset) >> shift & mask);
    };
    FaunalEntry entry;
    entry.context_number = word(0);
    entry.codes[Field::species] = word(2);
    entry.codes[Field::anatomy] = word(4);
    entry.codes[Field::side] = bits(6, 0, 0xFF);
    entry.codes[Field::part] = bits(7, 4, 0x0F);
    entry.codes[Field::fragment] = bits(7, 0, 0x0F);
    entry.codes[Field::proximal_aging] = bits(8, 4, 0x0F);
    entry.codes[Field::distal_aging] = bits(8, 0, 0x0F);
    entry.codes[Field::condition] = bits(9, 0, 0xFF);
    // The multiplier is signed, so the stored word 0xFFFF reads as -1.
    entry.multiplier = static_cast<std::int16_t>(word(10));
    entry.auxiliary_number = word(12);
    return entry;
}

void pack_entry(const FaunalEntry& entry, WritableBytes bytes) {
    // The low code is masked so that it cannot spill into the high one. Each of these four fields
    // has only four bits, which hold the numbers 0 to 15.
    const auto nibbles = [&](Field high, Field low) {
        return entry.codes[high] << 4 | (entry.codes[low] & 0x0F);
    };
    store_number<2>(bytes, 0, entry.context_number);
    store_number<2>(bytes, 2, entry.codes[Field::species]);
    store_number<2>(bytes, 4, entry.codes[Field::anatomy]);
    store_number<1>(bytes, 6, entry.codes[Field::side]);
    store_number<1>(bytes, 7, nibbles(Field::part, Field::fragment));
    store_number<1>(bytes, 8, nibbles(Field::proximal_aging, Field::distal_aging));
    store_number<1>(bytes, 9, entry.codes[Field::condition]);
    store_number<2>(bytes, 10, entry.multiplier);
    store_number<2>(bytes, 12, entry.auxiliary_number);
}

DataFile::DataFile(std::string name, Access access) : file_(std::move(name), access, entry_size) {}

FaunalEntry DataFile::entry(EntryNumber number) {
    PackedEntry bytes{};
    file_.read(offset_of(number), bytes);
    return unpack_entry(bytes);
}

void DataFile::append(const FaunalEntry& entry) {
    file_.append(packed(entry));
}

void DataFile::replace(EntryNumber number, const FaunalEntry& entry) {
    file_.overwrite(offset_of(number), packed(entry));
}

// Needs at least one entry. The start of the last one, numbered count() - 1, becomes the new end.
void DataFile::remove_last() {
    file_.flush();
    file_.cut_back(offset_of(count() - 1));
}

// Call it only while entries remain: past the last one the refill is empty, and there is nothing
// to take an entry from. With 5000 entries read from the start, the first refill brings 4096 and
// the second the other 904.
FaunalEntry EntryReader::read() {
    constexpr EntryNumber entries_at_a_time = 4096;
    if (unread_.empty()) {
        buffer_.resize(entry_size * std::min(entries_at_a_time, data_.count() - next_));
        data_.file().read(offset_of(next_), buffer_);
        // unread_ is a view into buffer_, so the buffer is resized only when the view is used up.
        unread_ = buffer_;
    }
    const Bytes bytes = unread_.first(entry_size);
    unread_ = unread_.subspan(entry_size);
    ++next_;
    return unpack_entry(bytes);
}

}  // namespace faunarc
