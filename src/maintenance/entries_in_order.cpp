#include "maintenance/entries_in_order.h"

#include <algorithm>

#include "console/waiting.h"
#include "platform/large_pages.h"

namespace faunarc {
namespace {

constexpr Offset piece_size = entry_size * 65536;

// Far enough ahead to hide the memory's delay behind the work on the entries in between.
constexpr std::size_t entries_ahead = 48;

constexpr std::size_t entries_between_attending = 4096;

Offset place_of(EntryNumber number) {
    return entry_size * static_cast<Offset>(number);
}

}  // namespace

EntriesInOrder::EntriesInOrder(DataFile& data, std::span<const EntryNumber> order)
    : memory_(std::make_unique_for_overwrite<std::byte[]>(
          static_cast<std::size_t>(place_of(data.count())))),
      bytes_(memory_.get(), static_cast<std::size_t>(place_of(data.count()))),
      order_(order) {
    platform::prefer_large_pages(bytes_);
    for (Offset place = 0; place < std::ssize(bytes_); place += piece_size) {
        data.file().read(
            SetFile::header_size + place,
            bytes_.subspan(place).first(std::min(piece_size, std::ssize(bytes_) - place)));
    }
}

FaunalEntry EntriesInOrder::read() {
    if (next_ + entries_ahead < order_.size()) {
        // An entry may straddle two lines of the processor's cache.
        const std::byte* ahead = bytes_.data() + place_of(order_[next_ + entries_ahead]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + entry_size - 1);
    }
    if (next_ % entries_between_attending == 0) {
        attend();  // A file's reads would do this; these come from memory.
    }
    return unpack_entry(bytes_.subspan(place_of(order_[next_++]), entry_size));
}

}  // namespace faunarc
