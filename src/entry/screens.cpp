/*
 * Holds the screen parts and opening steps that the listings, the totals and data entry share. A
 * listing opens its set here first, then chooses an index, which is checked against that set
 * before use.
 */
#include "entry/screens.h"

#include <algorithm>

#include "console/keys.h"
#include "console/video.h"
#include "console/waiting.h"

namespace faunarc::entry {

void show_subfile(const SetChoice& set) {
    if (set.is_subfile()) {
        put_text_at(1, 40, "Subfile: " + set.designator);
    }
}

void show_file_names(const SetChoice& set) {
    fresh_screen();
    put_text_at(1, 1, "Faunal file: " + set.name);
    show_subfile(set);
    put_text_at(2, 1, "Context file: " + set.alternative_context);
}

FileSet open_for_listing(const Workbench& bench) {
    FileSet set = open_file_set(bench.paths, bench.set, Access::read);
    // The alternative contexts go into the set's own context file object, so later lookups need
    // not know which file is in use.
    open_alternative_context(set.contexts, bench.paths, bench.set);
    return set;
}

std::optional<ChosenIndex> choose_index(const PathTable& paths, FileSet& set, int ordered_levels) {
    NamedIndex file = open_index_file(banner, paths, OpenMode::read);
    std::optional<Index> index = read_index(file.stream, set.data.count());
    // Negative key numbers mark half keys, and an index with one in its hierarchy is turned down.
    const auto is_half_key = [](SortKey key) { return static_cast<int>(key) < 0; };
    const auto in_order = [&] {
        return keeps_key_order(std::span(index->hierarchy).first(ordered_levels), index->slots,
                               [&](EntryNumber number) { return set.read_entry(number); });
    };
    // The order of the tests matters: in_order uses the index, so it must come after the test that
    // there is one. With 0 ordered levels no keys are compared.
    if (index && std::ranges::none_of(index->hierarchy, is_half_key) && in_order()) {
        return ChosenIndex{std::move(*index), file.name};
    }
    put_labels({
        {16, 17, Style::bright, "This index does not fit the data file."},
        {17, 17, Style::bright, "The index must be made again."},
        {19, 17, Style::normal, "Press any key to continue."},
    });
    ring_bells();
    get_menu_key();
    return std::nullopt;
}

// The prompt appears wherever the cursor stands, so the caller must place it first.
void wait_for_escape() {
    console_puts(Style::bright, "Press ");
    console_puts(Style::key, "ESC");
    console_puts(Style::bright, " to continue.");
    choose_key({Key::escape});
}

}  // namespace faunarc::entry
