/*
 * Rewrites a file set in sorted order, joining neighbouring entries that are alike into one with
 * the sum of their multipliers. The input is opened and sorted into an index first; only then is
 * the output named and created, and copy_merged follows the index to fill it. The input set is
 * read throughout and the output must share no file with it. The headers are written last, when
 * all entries have been copied.
 */
#include "maintenance/compact/compact.h"

#include <utility>

#include "fileset/command_line.h"
#include "maintenance/copier.h"
#include "maintenance/entries_in_order.h"
#include "maintenance/input_set.h"
#include "sorting/entry_sort.h"

namespace faunarc::compact {
namespace {

constexpr Banner banner{"FAUNARC: COMPACT FILE", Style::normal};

// CONTEXT leads, so that each text needs one record, and entries that may merge are neighbours.
constexpr Hierarchy compaction_keys{SortKey::context,  SortKey::species, SortKey::anatomy,
                                    SortKey::side,     SortKey::part,    SortKey::age,
                                    SortKey::condition};

constexpr Label input_name_labels[] = {
    {8, 17, Style::normal, "Please enter the name of your data file."},
    {9, 20, Style::normal, "Format [drv]: file name, no spaces."},
    extensions_appended,
};

constexpr Label output_name_labels[] = {
    {8, 17, Style::normal, "Please enter the name of your "},
    {8, 47, Style::red, "COMPACTED"},
    {8, 56, Style::bright, " file."},
    {9, 20, Style::bright, "Format [drv]: file name, no spaces."},
    {10, 17, Style::bright, extensions_appended.text},
    {11, 17, Style::bright_red, "Do not use the same name & drive as original!"},
};

// The alternative context is asked for after the set has been opened, so a set that cannot be
// opened is found out before the last question. It must be in place before the sort, which orders
// entries by their contexts.
InputSet open_input_file_set() {
    SetChoice choice{ask_name_or_quit(banner, {input_name_labels})};
    choice.designator =
        ask_input_designator("If a subfile is desired, enter the ", 17, Style::field);
    InputSet input(choice);
    input.use_alternative_context(ask_alternative_context(
        banner, {9, 20, Style::normal, "Format [drv]:file name, no spaces."}, extension_appended,
        28));
    return input;
}

void show_status(const SetChoice& input, std::string_view output_name) {
    const ScopedStyle style(Style::key);
    draw_box(banner_box, Style::key, Inside::cleared);
    put_text_at(2, 18, "Data File:");
    put_text_at(2, 32, input.name);
    if (input.is_subfile()) {
        put_text_at(2, 45, " (" + input.designator + ")");
    }
    if (input.has_alternative_context()) {
        put_text_at(3, 18, "Context File:");
        put_text_at(3, 32, input.alternative_context);
    }
    put_text_at(4, 18, "Output File:");
    put_text_at(4, 32, output_name);
}

FileSet open_compacted_file_set(const SetChoice& input) {
    for (;;) {
        const std::string name =
            ask_name_or_quit(banner, {.labels = output_name_labels, .role = FileRole::output});
        // Creating the output under a name that shares a file with the input would destroy what is
        // still to be copied, so create is reached only past this test.
        if (!shares_a_file(input, set_names(name))) {
            show_status(input, name);
            return FileSet::create(set_names(name));
        }
        refuse_filespec({12, 25});
    }
}

/// Adds the next entry to the one before, if they are alike and one multiplier can hold both.
bool merge(DecodedEntry& merged, const DecodedEntry& next) {
    // Summed as int, where two 16-bit multipliers cannot overflow. 20000 and 15000 make 35000,
    // which is more than 32767, so the two entries stay apart and the second starts a new sum.
    const int sum = merged.entry.multiplier + next.entry.multiplier;
    if (merged.entry.codes != next.entry.codes ||
        merged.entry.auxiliary_number != next.entry.auxiliary_number ||
        merged.context != next.context || !std::in_range<std::int16_t>(sum)) {
        return false;
    }
    // Changed only after all the tests, so a refusal leaves the entry ready to be written as it
    // stands.
    merged.entry.multiplier = static_cast<std::int16_t>(sum);
    return true;
}

// One entry is held back until the next is known not to join it. Multipliers 2 and 3 of like
// entries, then a different entry with 1, write 5 when the different one arrives and 1 at the end.
void copy_merged(FileSet& input, const Index& index, FileSet& output) {
    Copier copier(input, output);
    std::optional<DecodedEntry> merged;
    const auto copy_out = [&] {
        // The test for deletion is made on the entry after merging, not on each of its parts.
        // Before the first entry there is nothing to write.
        if (merged && !merged->entry.deleted()) {
            copier.copy(*merged);
        }
    };
    for (EntriesInOrder entries(input.data, index.slots); !entries.at_end();) {
        const EntryNumber number = entries.next_number();
        const std::optional<DecodedEntry> next = input.decode(number, entries.read());
        // An entry that decode passes over does not end a run: the ones before and after it can
        // still be joined.
        if (next && !(merged && merge(*merged, *next))) {
            copy_out();
            merged = next;
        }
    }
    // The last entry has no successor to push it out; without this call it would be lost.
    copy_out();
}

void run_compaction(const PathTable& paths) {
    InputSet input = open_input_file_set();
    // Made from the contexts the input finally uses, and lent to the sort by address, so it has to
    // stay alive until the sort returns.
    const ContextRanks ranks(input.files.contexts, paths);
    // Opened before the sort, so that a failure to open it comes before the long work and not
    // after it.
    Stream index_file = open_temporary_index(paths, Directory::index, OpenMode::replace_own);
    const Index index =
        sort_merge_entries({input.files.data, input.files.contexts, &ranks}, compaction_keys);

    FileSet output = open_compacted_file_set(input.choice);
    write_index(index, index_file);  // Only once the last question is answered.
    copy_merged(input.files, index, output);
    output.close_with_headers();
}

}  // namespace

void compact_main(Arguments arguments) {
    // Checked before the first question, so the user does not answer prompts for a sort that
    // cannot run.
    require_sort_memory();
    run_compaction(CommandLine(arguments).override_paths(read_path_config(), "iads"));
}

}  // namespace faunarc::compact
