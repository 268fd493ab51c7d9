#pragma once

#include <cstddef>
#include <vector>

#include "fileset/context.h"
#include "fileset/data_file.h"
#include "fileset/index_file.h"
#include "sorting/context_ranks.h"
#include "sorting/sort_screen.h"

namespace faunarc {

/// The data that is sorted. The ranks are needed only for a CONTEXT key.
struct SortInput {
    DataFile& data;
    const ContextFile& contexts;
    const ContextRanks* ranks;
};

/// What an entry is sorted by under one key: a code number, both halves of a pair, or a rank.
unsigned key_value(const FaunalEntry& entry, SortKey key, const ContextRanks* ranks);

/// The keys of the hierarchy one after the other, each in as many bytes as it has in an entry.
/// A hierarchy that repeats keys may not fit; what is beyond the twelfth byte has no effect.
KeyRecord<12> make_sort_key(const FaunalEntry& entry, const Hierarchy& hierarchy,
                            const ContextRanks* ranks);

/// Writes an index to the stream and closes it.
void write_index(const Index& index, Stream& stream);

constexpr SortScreen entry_sort_screen{1, "SORT - MERGE WILL REQUIRE ", "PASS(ES)."};

/// The index of all entries, deleted ones included, by the keys that MakeKey builds. A live entry
/// without a context record is damage.
template <auto MakeKey = make_sort_key>
Index sort_merge_entries(const SortInput& input, const Hierarchy& hierarchy,
                         const SortScreen& screen = entry_sort_screen) {
    EntryReader reader(input.data);
    const auto next_key = [&] {
        const FaunalEntry entry = reader.read();
        if (!entry.deleted()) {
            input.contexts.check(entry.context_number);
        }
        return MakeKey(entry, hierarchy, input.ranks);
    };
    const std::size_t count = input.data.count();
    const std::size_t capacity = batch_capacity(decltype(next_key())::size);
    return {hierarchy, sort_merge(count, capacity, next_key,
                                  show_sort_screen(screen, passes_needed(count, capacity)))};
}

}  // namespace faunarc
