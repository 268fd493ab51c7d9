/*
 * Builds the index that puts a data file's entries in the order one kind of table needs. The mode
 * either fixes the whole hierarchy of keys or leaves the choice to the user, and that also settles
 * how wide the sort key is. The sorted entries then go to a temporary index in the work directory.
 */
#include "sorting/tabsort/tabsort.h"

#include <algorithm>
#include <optional>

#include "console/video.h"
#include "fileset/command_line.h"
#include "sorting/entry_sort.h"
#include "sorting/tabsort/row_column_screen.h"

namespace faunarc::tabsort {
namespace {

constexpr SortScreen sort_screen{2, "SORT - MERGE WILL REQUIRE ", "PASS(ES)"};

/// Two bytes for each of the first keys of the hierarchy; the others have no effect.
template <std::size_t Keys>
KeyRecord<2 * Keys> make_tabulation_key(const FaunalEntry& entry, const Hierarchy& hierarchy,
                                        const ContextRanks* ranks) {
    KeyRecord<2 * Keys> record;
    for (std::size_t level = 0; level < Keys; ++level) {
        const unsigned value = key_value(entry, hierarchy[level], ranks);
        // High byte first, so that byte order from the front is numeric order: 255 is stored as 0,
        // 255 and comes before 258, stored as 1, 2.
        record.set_byte(2 * level, value >> 8);
        record.set_byte(2 * level + 1, value);
    }
    return record;
}

void show_file_line(const SetChoice& set) {
    fresh_screen();
    put_labels({{1, 1, Style::normal, "Data File = "}, {1, 13, Style::bright, set.name}});
    if (set.is_subfile()) {
        put_label({1, 30, Style::bright, "(" + set.designator + ")"});
    }
    if (set.has_alternative_context()) {
        put_labels({{1, 34, Style::normal, "Context File = "},
                    {1, 49, Style::bright, set.alternative_context}});
    }
}

void build_tabulation_index(const PathTable& paths, const SetChoice& set, char mode) {
    DataFile data(tabulation_names(paths, set).data, Access::read);
    const ContextFile contexts(contexts_in_use(paths, set), Access::read);
    // Stands on row 1, which the key screen leaves alone, so the user still sees the file while
    // choosing.
    show_file_line(set);

    const std::optional<Hierarchy> preset = tabulation_hierarchy(mode);
    const Hierarchy hierarchy = preset ? *preset : choose_row_column_keys();
    std::optional<ContextRanks> ranks;
    // Ranks are built only when the context is one of the keys; otherwise the sort gets a null
    // pointer for them.
    if (std::ranges::find(hierarchy, SortKey::context) != hierarchy.end()) {
        ranks.emplace(contexts, paths);
    }

    Stream index_file = open_temporary_index(paths, Directory::work, OpenMode::replace_own);
    const SortInput input{data, contexts, ranks ? &*ranks : nullptr};
    // A hierarchy the user chose counts in its first two keys alone, so 4 bytes a record do; a
    // preset one uses six keys in 12 bytes.
    write_index(preset ? sort_merge_entries<make_tabulation_key<6>>(input, hierarchy, sort_screen)
                       : sort_merge_entries<make_tabulation_key<2>>(input, hierarchy, sort_screen),
                index_file);
    fresh_screen();
}

}  // namespace

void tabsort_main(Arguments arguments) {
    require_sort_memory("Cross-Tabulation Program Requires a Minimum of 192k Memory.");
    const CommandLine command_line(arguments);
    build_tabulation_index(command_line.override_paths(read_path_config(), "iadst"),
                           command_line.tabulation_choice(), command_line.tabulation_mode());
}

}  // namespace faunarc::tabsort
