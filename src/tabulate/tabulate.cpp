/*
 * Runs one tabulation from the command line to the closed output. The mode letter picks a row of
 * the mode table, which says what function makes the table, how far the index must be sorted and
 * what items an entry must carry. The data and its index are opened and checked first, then the
 * user picks the output, the table function fills it, and the temporary index is removed at the
 * end.
 */
#include "tabulate/tabulate.h"

#include <algorithm>

#include "console/errors.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/video.h"
#include "fileset/code_file.h"
#include "fileset/command_line.h"
#include "tabulate/tables.h"

namespace faunarc::tabulate {
namespace {

/// One kind of table, and what it needs.
struct Mode {
    char letter;
    void (*tabulate)(const Tabulation&);
    // Without it the index is passed on as it was read, neither filtered nor checked for key
    // order.
    std::optional<Grouping> sorted_by;
    // Without it, any entry that is not deleted takes part.
    std::optional<ItemKind> item;

    bool is_cross_tabulation() const { return letter == '\0'; }
};

constexpr Mode modes[] = {
    {'\0', cross_tabulate},
    {'a', tabulate_aging, Grouping::anatomy},
    {'b', tabulate_butchery, Grouping::context, butchery_items},
    {'d', tabulate_dental_aging, Grouping::anatomy, dental_aging_items},
    {'m', tabulate_measurements, Grouping::anatomy, measurement_items},
    {'n', tabulate_side_by_aging, Grouping::side},
};

/// A letter that no table answers to tabulates nothing.
Mode mode_for(char letter) {
    const Mode* const mode = std::ranges::find(modes, letter, &Mode::letter);
    return mode != std::end(modes) ? *mode : Mode{letter, [](const Tabulation& /*job*/) {}};
}

/// The index, left with only the entries that take part where the mode walks it.
Index read_tabulation_index(const PathTable& paths, const Mode& mode, Source& source) {
    Stream stream = open_temporary_index(paths, Directory::work, OpenMode::read);
    std::optional<Index> index = read_index(stream, source.data.count());
    const std::optional<Hierarchy> needed = tabulation_hierarchy(mode.letter);
    // The order of these tests matters: there must be an index before it is looked into, and
    // keep_participants comes last because it drops entries from it. A cross-tabulation is refused
    // if CONTEXT is the second key, the one that runs across the page.
    if (!index || (mode.is_cross_tabulation() && index->hierarchy[1] == SortKey::context) ||
        (needed && index->hierarchy != *needed) ||
        (mode.sorted_by && !keep_participants(*index, source, *mode.sorted_by))) {
        throw Damage(stream.name(), "it was not made for this data and table: run tabsort again");
    }
    // Without the move the whole list of slots would be copied, since *index is only a part of the
    // local variable.
    return std::move(*index);
}

void show_file_line(const SetChoice& set) {
    const ScopedStyle style(Style::bright);
    fresh_screen();
    put_text_at(1, 1, "Faunal file in use:");
    put_text_at(1, 21, set.name);
    if (set.is_subfile()) {
        put_text_at(1, 35, "(" + set.designator + ")");
    }
    if (set.has_alternative_context()) {
        put_text_at(1, 40, "Context file:");
        put_text_at(1, 55, set.alternative_context);
    }
    set_cursor(2, 1);
}

void run_tabulation(const PathTable& paths, const SetChoice& set, const Mode& mode,
                    const CodeTables& codes) {
    put_label(loading_the_data_file);
    Source source(paths, set, mode.item);
    // Done before the user is asked for a device, so that an index that does not fit stops the run
    // before an output file is begun.
    const Index index = read_tabulation_index(paths, mode, source);

    Output output = choose_output_device(paths, mode.is_cross_tabulation());
    show_file_line(set);
    // The entries are passed as a span over index.slots, so the index has to stay alive and
    // unchanged until the table is done.
    mode.tabulate({source, codes, index.hierarchy, index.slots, output});
    std::visit([](auto& device) { device.close(); }, output);

    console_puts(Style::key, "\nText File Created.\nPress any key to continue.\n");
    get_key();
    // The index serves a single run. It goes only after the output is closed, so a run that throws
    // before this point leaves it in place.
    remove_file(temporary_index_name(paths, Directory::work));
    fresh_screen();
}

}  // namespace

void tabulate_main(Arguments arguments) {
    const CommandLine command_line(arguments);
    const PathTable paths = command_line.override_paths(read_path_config(), "cdsaitx");
    show_banner(banner);
    const SetChoice set = command_line.tabulation_choice();
    run_tabulation(paths, set, mode_for(command_line.tabulation_mode()),
                   load_code_file(set.name, paths));
}

}  // namespace faunarc::tabulate
