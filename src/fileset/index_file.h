#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/prompts.h"
#include "console/stream.h"
#include "fileset/config.h"
#include "fileset/file_set.h"
#include "fileset/records.h"

namespace faunarc {

/// What entries can be sorted by. PART and AGE are pairs of fields; in the tabulation index a
/// negative key stands for the second half of the pair alone.
enum class SortKey : std::int16_t {
    species = 1,
    anatomy = 2,
    side = 3,
    part = 4,
    age = 5,
    context = 6,
    condition = 7,
    fragment = -4,
    distal_aging = -5,
};

/// Seven keys, the most significant first. A key may be repeated.
using Hierarchy = std::array<SortKey, 7>;

/// The field of a key, or the first half of a pair; nothing for CONTEXT or an unknown key.
std::optional<Field> field_of(SortKey key);

/// The second half of a pair; nothing for any other key.
std::optional<Field> second_field_of(SortKey key);

/// The order of a data file's entries, deleted ones included.
struct Index {
    Hierarchy hierarchy{};
    std::vector<EntryNumber> slots;
};

/// The index in the stream, unless it does not fit a data file of so many entries: it must hold
/// only known keys, and exactly one slot for each entry.
std::optional<Index> read_index(Stream& stream, EntryNumber entry_count);

/// Whether the live entries, in the order of the slots, never step back in these keys. An index
/// made before an edit would split their groups, or put one out of its place.
bool keeps_key_order(std::span<const SortKey> keys, std::span<const EntryNumber> slots,
                     const std::function<std::optional<DecodedEntry>(EntryNumber)>& read_entry);

/// The order that tabsort gives a table of the mode, and that the table needs; none for the
/// cross-tabulation, where the user chooses.
std::optional<Hierarchy> tabulation_hierarchy(char mode);

void write_hierarchy(const Hierarchy& hierarchy, Stream& stream);

/// Writes 32-bit numbers one after the other, as the slots of an index are.
void write_sort_order(std::span<const EntryNumber> slots, Stream& stream);

/// The index that one program leaves for the next step.
std::string temporary_index_name(const PathTable& paths, Directory directory);
Stream open_temporary_index(const PathTable& paths, Directory directory, OpenMode mode);

/// An index that the user has named.
struct NamedIndex {
    std::string name;
    Stream stream;
};

/// Asks for the name of an index file and opens it. No name ends the program.
NamedIndex open_index_file(const Banner& banner, const PathTable& paths, OpenMode mode);

}  // namespace faunarc
