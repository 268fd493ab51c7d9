#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "fileset/data_file.h"

namespace faunarc {

/// The entries of a data file in the order of an index. An index visits the file at random, so the
/// file is read whole, in large pieces, and the entries are taken from memory with the next few
/// already on their way from it.
class EntriesInOrder {
public:
    EntriesInOrder(DataFile& data, std::span<const EntryNumber> order);

    bool at_end() const { return next_ == order_.size(); }

    /// The number of the entry that read() gives next.
    EntryNumber next_number() const { return order_[next_]; }

    FaunalEntry read();

private:
    std::unique_ptr<std::byte[]> memory_;
    std::span<std::byte> bytes_;
    std::span<const EntryNumber> order_;
    std::size_t next_ = 0;
};

}  // namespace faunarc
