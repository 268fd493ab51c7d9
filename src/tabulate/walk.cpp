/*
 * Opens the files a table is counted from and walks their entries group by group.
 * keep_participants first strips the index down to the entries that count and confirms that equal
 * keys stand together; for_each_group relies on that order, as it compares neighbours only. Both
 * work from the same sequence of keys, cut off at the chosen Grouping.
 */
#include "tabulate/walk.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace faunarc::tabulate {
namespace {

// The values of Grouping count into this array: Grouping::context is 3 and so takes the first
// three, SPECIES, ANATOMY and CONTEXT. A change of order here needs the same change there and in
// group_key.
constexpr std::array grouping_keys = {SortKey::species, SortKey::anatomy, SortKey::context,
                                      SortKey::side};

// A key beyond the grouping is replaced by a constant, so it cannot part two entries. The context
// is held as a view, so its text has to outlive the key.
auto group_key(const DecodedEntry& decoded, Grouping grouping) {
    const Codes& codes = decoded.entry.codes;
    return std::tuple(codes[Field::species],
                      grouping >= Grouping::anatomy ? codes[Field::anatomy] : 0,
                      grouping >= Grouping::context ? decoded.context : std::string_view(),
                      grouping >= Grouping::side ? codes[Field::side] : 0);
}

}  // namespace

// Naming the set checks that it is whole, before any of its files is opened.
Source::Source(const PathTable& paths, const SetChoice& set, std::optional<ItemKind> item_kind)
    : Source(tabulation_names(paths, set), contexts_in_use(paths, set), item_kind) {}

Source::Source(const SetNames& names, const std::string& contexts_name,
               std::optional<ItemKind> item_kind)
    : kind(item_kind), data(names.data, Access::read), contexts(contexts_name, Access::read) {
    // The two are opened together or not at all, which lets takes_part use auxiliary on the
    // strength of kind alone.
    if (kind) {
        auxiliary.emplace(names.auxiliary, Access::read);
        items.emplace(names.*kind->file_name, Access::read);
    }
}

bool Source::takes_part(const FaunalEntry& entry) {
    return kind ? kind->is_carried(entry, *auxiliary) : !entry.deleted();
}

DecodedEntry Source::read(EntryNumber number) {
    const FaunalEntry entry = data.entry(number);
    return {number, entry, contexts.text(entry.context_number)};
}

bool keep_participants(Index& index, Source& source, Grouping grouping) {
    const auto keys = std::span(grouping_keys).first(static_cast<int>(grouping));
    // Only the leading keys have to agree; what the index is sorted by after them makes no
    // difference.
    if (!std::equal(keys.begin(), keys.end(), index.hierarchy.begin())) {
        return false;
    }
    // Comes before the order check, so that an entry which takes no part cannot fail it.
    std::erase_if(index.slots, [&](EntryNumber number) {
        return !source.takes_part(source.data.entry(number));
    });
    return keeps_key_order(keys, index.slots,
                           [&](EntryNumber number) { return std::optional(source.read(number)); });
}

void for_each_group(Source& source, Group entries, Grouping grouping,
                    const std::function<void(Group)>& handle) {
    const auto key_of = [&](EntryNumber number) {
        return group_key(source.read(number), grouping);
    };
    while (!entries.empty()) {
        const auto key = key_of(entries.front());
        // The search starts after the first entry, so a group holds at least one and the loop
        // moves on each time. Keys A A B A would give three groups, the last A apart from the
        // others.
        const auto end = std::find_if(entries.begin() + 1, entries.end(),
                                      [&](EntryNumber number) { return key_of(number) != key; });
        handle({entries.begin(), end});
        entries = {end, entries.end()};
    }
}

Heading heading_of(const DecodedEntry& first, const CodeTables& codes) {
    return {codes[Field::species].description(first.entry.codes[Field::species]),
            codes[Field::anatomy].description(first.entry.codes[Field::anatomy]),
            std::string(first.context)};
}

std::string ruled_heading(const Heading& heading) {
    return "\n\n\n==================================\n" + heading.species + "  " + heading.anatomy +
           "  " + heading.context;
}

}  // namespace faunarc::tabulate
