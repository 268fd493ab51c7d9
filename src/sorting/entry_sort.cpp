/*
 * Reduces an entry to a 12-byte key by packing one value per sort key in the order of the
 * hierarchy, and writes a finished index as label, hierarchy and slots, in that order.
 */
#include "sorting/entry_sort.h"

namespace faunarc {

unsigned key_value(const FaunalEntry& entry, SortKey key, const ContextRanks* ranks) {
    if (key == SortKey::context) {
        return (*ranks)[entry.context_number];
    }
    const unsigned first = entry.codes[field_of(key).value()];
    const std::optional<Field> second = second_field_of(key);
    // A pair is packed with the first code above the second: codes 3 and 5 give 3 * 16 + 5 = 53,
    // so the first code decides and the second breaks ties.
    return second ? first << 4 | entry.codes[*second] : first;
}

KeyRecord<12> make_sort_key(const FaunalEntry& entry, const Hierarchy& hierarchy,
                            const ContextRanks* ranks) {
    KeyRecord<12> record;
    std::size_t place = 0;
    for (const SortKey key : hierarchy) {
        const unsigned value = key_value(entry, key, ranks);
        // These values may exceed 255 and take two bytes, high one first, since keys compare from
        // the first byte on: rank 300 becomes 1, 44.
        if (key == SortKey::species || key == SortKey::anatomy || key == SortKey::context) {
            record.set_byte(place++, value >> 8);
        }
        record.set_byte(place++, value);
    }
    return record;
}

void write_index(const Index& index, Stream& stream) {
    stream.set_label("Index");
    write_hierarchy(index.hierarchy, stream);
    write_sort_order(index.slots, stream);
    stream.close();
}

}  // namespace faunarc
