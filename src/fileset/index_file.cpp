/*
 * Reads, checks and writes the index that gives the order in which a data file's entries are
 * taken. An index is a hierarchy of sort keys, 2 bytes each, followed by one 4-byte entry number
 * for each entry. read_index accepts one only if its length, keys and entry numbers fit the data
 * file, while keeps_key_order tests separately whether the entries still follow the keys. A writer
 * must call write_hierarchy before write_sort_order on the same stream, since neither seeks.
 */
#include "fileset/index_file.h"

#include <algorithm>
#include <string>

namespace faunarc {
namespace {

constexpr Offset key_size = 2;
constexpr Offset hierarchy_size = key_size * std::tuple_size_v<Hierarchy>;
constexpr Offset slot_size = 4;
constexpr std::size_t slots_at_a_time = 16384;

// The first three pieces form one line, so their columns depend on their lengths: 30 characters
// from column 17 lead to 47, and 5 more to 52.
constexpr Label index_name_labels[] = {
    {8, 17, Style::normal, "Please enter the name of your "},
    {8, 47, Style::red, "index"},
    {8, 52, Style::normal, " file."},
    include_the_path,
    extensions_appended,
};

// A context is sorted by its text and has no code field, so field_of gives nothing for it and it
// is let through by name.
bool is_known(SortKey key) {
    return key == SortKey::context || field_of(key);
}

Hierarchy read_hierarchy(Stream& stream) {
    Hierarchy hierarchy{};
    for (SortKey& key : hierarchy) {
        std::array<std::byte, key_size> bytes{};
        stream.read_exactly(bytes);
        // The cast to 16 signed bits makes a stored FFFF come out as -1, not 65535. Any number can
        // come out of a file, so read_index checks the keys afterwards.
        key = static_cast<SortKey>(static_cast<std::int16_t>(load_number<key_size>(bytes)));
    }
    return hierarchy;
}

std::vector<EntryNumber> read_slots(Stream& stream, std::size_t count) {
    std::vector<EntryNumber> slots;
    slots.reserve(count);
    for (std::vector<std::byte> bytes; slots.size() < count;) {
        // The last round takes only what is left: 20000 slots are read as 65536 bytes and then
        // 14464.
        bytes.resize(slot_size * std::min(slots_at_a_time, count - slots.size()));
        stream.read_exactly(bytes);
        for (std::size_t offset = 0; offset < bytes.size(); offset += slot_size) {
            slots.push_back(load_number<slot_size>(bytes, offset));
        }
    }
    return slots;
}

// With as many slots as entries, numbers that are all in range and never repeated must cover every
// entry. {2, 0, 1} passes; {2, 0, 2} fails on the repeat and {0, 3, 1} on the 3.
bool names_each_entry_once(const std::vector<EntryNumber>& slots) {
    std::vector<bool> named(slots.size());
    for (const EntryNumber number : slots) {
        if (number >= named.size() || named[number]) {
            return false;
        }
        named[number] = true;
    }
    return true;
}

/// The keys of an entry as bytes that compare in the order of the sort: a context by its text,
/// which is the order of its rank, and a code, or a pair of them, by its number.
std::string key_bytes(std::span<const SortKey> keys, const DecodedEntry& decoded) {
    std::string bytes;
    for (const SortKey key : keys) {
        if (key == SortKey::context) {
            // Padded, so that a short text cannot compare with the next key's bytes.
            const std::size_t end = bytes.size() + std::size_t{longest_context};
            // A context longer than the padded width is kept whole, not cut.
            bytes.append(decoded.context).resize(std::max(end, bytes.size()), '\0');
            continue;
        }
        // The key must have a field: value() throws for one that is_known would refuse.
        unsigned value = decoded.entry.codes[field_of(key).value()];
        if (const std::optional<Field> second = second_field_of(key)) {
            // The first code outranks the second as long as the second is below 16: codes 3 and 5
            // give 53, which comes before 4 and 0 with 64.
            value = value << 4 | decoded.entry.codes[*second];
        }
        // The high byte goes first because strings compare from the left, byte by byte as
        // unsigned: 255 is 00 FF and sorts before 300, which is 01 2C.
        bytes += {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    }
    return bytes;
}

}  // namespace

bool keeps_key_order(std::span<const SortKey> keys, std::span<const EntryNumber> slots,
                     const std::function<std::optional<DecodedEntry>(EntryNumber)>& read_entry) {
    std::string previous;
    for (const EntryNumber number : slots) {
        // Deleted entries give nothing and are passed over, so they may stand anywhere in the
        // order.
        if (const std::optional<DecodedEntry> decoded = read_entry(number)) {
            std::string key = key_bytes(keys, *decoded);
            // Equal keys are in order, and the empty string at the start is below any key.
            if (key < previous) {
                return false;
            }
            previous = std::move(key);
        }
    }
    return true;
}

// Mode "n" differs from "b", "d" and "m" only in putting age before part. Any other letter gives
// nothing.
std::optional<Hierarchy> tabulation_hierarchy(char mode) {
    using enum SortKey;
    switch (mode) {
    case 'a':
        return Hierarchy{species, anatomy, age, distal_aging, part, context, condition};
    case 'b':
    case 'd':
    case 'm':
        return Hierarchy{species, anatomy, context, side, part, age, condition};
    case 'n':
        return Hierarchy{species, anatomy, context, side, age, part, condition};
    default:
        return std::nullopt;
    }
}

std::optional<Field> field_of(SortKey key) {
    // clang-format off
    switch (key) {
    case SortKey::species:      return Field::species;
    case SortKey::anatomy:      return Field::anatomy;
    case SortKey::side:         return Field::side;
    case SortKey::part:         return Field::part;
    case SortKey::fragment:     return Field::fragment;
    case SortKey::age:          return Field::proximal_aging;
    case SortKey::distal_aging: return Field::distal_aging;
    case SortKey::condition:    return Field::condition;
    default:                    return std::nullopt;
    }
    // clang-format on
}

// The second code of a pair settles ties in the first, so sorting by part also sorts by fragment,
// and by age also by distal aging.
std::optional<Field> second_field_of(SortKey key) {
    switch (key) {
    case SortKey::part:
        return Field::fragment;
    case SortKey::age:
        return Field::distal_aging;
    default:
        return std::nullopt;
    }
}

std::optional<Index> read_index(Stream& stream, EntryNumber entry_count) {
    // The length must fit exactly, and is checked before any slot is read: ten entries need 40
    // bytes after the hierarchy. An index made before entries were appended is refused here.
    if (stream.size() != hierarchy_size + slot_size * entry_count) {
        return std::nullopt;
    }
    stream.seek(0);
    // The braces matter: they guarantee that the hierarchy is read before the slots, which follow
    // it in the stream.
    Index index{read_hierarchy(stream), read_slots(stream, entry_count)};
    if (!std::ranges::all_of(index.hierarchy, is_known) || !names_each_entry_once(index.slots)) {
        return std::nullopt;
    }
    return index;
}

void write_hierarchy(const Hierarchy& hierarchy, Stream& stream) {
    std::vector<std::byte> bytes;
    for (const SortKey key : hierarchy) {
        append_number<key_size>(bytes, static_cast<std::uint16_t>(key));
    }
    stream.write(bytes);
}

void write_sort_order(std::span<const EntryNumber> slots, Stream& stream) {
    for (std::vector<std::byte> bytes; !slots.empty();) {
        const std::size_t count = std::min(slots_at_a_time, slots.size());
        bytes.resize(slot_size * count);
        for (std::size_t slot = 0; slot < count; ++slot) {
            store_number<slot_size>(bytes, slot_size * slot, slots[slot]);
        }
        stream.write(bytes);
        // The span shrinks by what was written, so the loop ends when it is empty; with no slots
        // nothing is written.
        slots = slots.subspan(count);
    }
}

// The name is fixed, so a directory has room for one temporary index at a time.
std::string temporary_index_name(const PathTable& paths, Directory directory) {
    return paths.file(directory, "TMP~~~~~.IX~");
}

Stream open_temporary_index(const PathTable& paths, Directory directory, OpenMode mode) {
    return open_or_exit(temporary_index_name(paths, directory), mode);
}

NamedIndex open_index_file(const Banner& banner, const PathTable& paths, OpenMode mode) {
    const FileRole role = mode == OpenMode::read ? FileRole::input : FileRole::output;
    const std::string name = ask_name_or_quit(banner, {.labels = index_name_labels, .role = role});
    // The extension is added only to the path that is opened; the name handed back is without it.
    return {name, open_or_exit(paths.file(Directory::index, name + ".IX~"), mode)};
}

}  // namespace faunarc
