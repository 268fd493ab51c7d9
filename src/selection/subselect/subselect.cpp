/*
 * Writes a subfile of the live entries that fall in ranges typed at the keyboard. The user first
 * names the subfile, then the inputs are opened, the ranges are asked for, and the copy runs with
 * a filter made from them.
 */
#include "selection/subselect/subselect.h"

#include "console/banner.h"
#include "fileset/code_file.h"
#include "fileset/file_set.h"
#include "selection/range_dialogue.h"
#include "selection/subfile.h"

namespace faunarc::subselect {
namespace {

constexpr Banner banner{"FAUNARC -- SUBFILE SELECTION", Style::bright_title};

constexpr RangeHeadings headings{
    .subject_style = Style::red,
    .after_contexts = " for those entries to be included.",
    .under_contexts = "",
    .under_field = "codes for those entries to be selected.",
};

void show_file_line(const SetChoice& set, const NewSubfile& subfile) {
    show_original_file(set);
    put_text_at(1, 30, "Subfile: " + subfile.designator);
    if (set.has_alternative_context()) {
        put_text_at(1, 44, "Using alt. contexts " + set.alternative_context);
    }
}

void create_subfile(const Settings& settings, const CodeTables& codes) {
    // The output is only named here. It is created when the copy begins.
    const NewSubfile subfile = ask_new_subfile(settings.paths, settings.set);
    // Opened before the dialogue, so that an unusable file ends the program before the user has
    // typed any ranges.
    SubfileSource source = open_subfile_source(settings.paths, settings.set, subfile.file_name);
    show_file_line(settings.set, subfile);
    // The selector tests the texts of the contexts now open, so an alternative file must already
    // be in place.
    const EntrySelector selector(select_ranges(headings, codes, settings.options), source.contexts);
    copy_entries(source, subfile.file_name, creating_subfile, [&](const FaunalEntry& entry) {
        return !entry.deleted() && selector.entry_selected(entry);
    });
    announce_completion();
}

}  // namespace

void subselect_main(Arguments arguments) {
    const Settings settings = read_subfile_settings(arguments);
    show_banner(banner);
    // The code file is found by the set's name alone, without the designator.
    create_subfile(settings, load_code_file(settings.set.name, settings.paths));
}

}  // namespace faunarc::subselect
