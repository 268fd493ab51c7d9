/*
 * Writes the subfile for a tabulation from the entries that lie in the chosen ranges and carry the
 * items asked for. The command line decides whether the ranges come from a selection file, from
 * the dialogue or are left open. The output name is checked and the inputs are opened before the
 * ranges are obtained, and copy_entries then applies both tests to each entry.
 */
#include "selection/tabselect/tabselect.h"

#include <algorithm>
#include <optional>

#include "console/banner.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"
#include "fileset/code_file.h"
#include "fileset/file_set.h"
#include "selection/range_dialogue.h"
#include "selection/subfile.h"
#include "selection/tabselect/selection_file.h"

namespace faunarc::tabselect {
namespace {

constexpr Banner banner{"TABULATE: DATA SELECTION", Style::normal};

constexpr RangeHeadings headings{
    .subject_style = Style::bright,
    .after_contexts = " for those entries to be included",
    .under_contexts = "in the tabulation.",
    .under_field = "codes for those entries to be included in the tabulation.",
};

constexpr CopyScreen copy_screen{creating_subfile.box, creating_subfile.title, Style::key};

// Each option present on the command line adds its kind to ItemFilter. With $m and $b together, an
// entry must carry both.
constexpr std::pair<std::string_view, ItemKind> item_options[] = {
    {"$m", measurement_items},
    {"$d", dental_aging_items},
    {"$b", butchery_items},
};

/// Lets only those entries through that carry every item which the command line asks for. Each
/// item is read as the table of its kind will read it, so that what the table would refuse is
/// refused before the subfile is written.
class ItemFilter {
public:
    ItemFilter(const CommandLine& command_line, const SetNames& names) {
        for (const auto& [option, kind] : item_options) {
            if (!command_line.has(option)) {
                continue;
            }
            // The auxiliary file is opened once, for the first item asked for, so a run without
            // item options does not need one.
            if (!auxiliary_) {
                auxiliary_.emplace(names.auxiliary, Access::read);
            }
            // The kind holds a pointer to a member of SetNames, which picks the file that belongs
            // to it.
            items_.push_back({kind, SetFile(names.*kind.file_name, Access::read)});
        }
    }

    bool passes(const FaunalEntry& entry) {
        // Without items, all_of is true for every entry and the unopened auxiliary_ is not
        // touched.
        return std::ranges::all_of(items_, [&](Items& items) {
            // Tested before the read, so that a record is fetched only for an entry that carries
            // the item.
            if (!items.kind.is_carried(entry, *auxiliary_)) {
                return false;
            }
            items.kind.read(items.file, auxiliary_->record_of(entry));
            return true;
        });
    }

private:
    struct Items {
        ItemKind kind;
        SetFile file;
    };

    std::optional<AuxiliaryFile> auxiliary_;
    std::vector<Items> items_;
};

RangeSelection choose_ranges(const CommandLine& command_line, const Settings& settings,
                             const CodeTables& codes) {
    fresh_screen();
    // Without #1 nothing is asked: the returned selection has only empty lists, which let every
    // entry pass the range test.
    if (!command_line.has("#1")) {
        return {};
    }
    // A selection file takes the place of the dialogue, so with $f no range is typed.
    if (const std::optional<std::string> selection_file = command_line.value("$f")) {
        return read_selection_file(*selection_file, codes);
    }
    show_original_file(settings.set);
    if (settings.set.has_alternative_context()) {
        put_text_at(1, 30, "Using alt. contexts " + settings.set.alternative_context);
    }
    return select_ranges(headings, codes, settings.options);
}

void build_tabulation_subfile(const CommandLine& command_line, const Settings& settings,
                              const CodeTables& codes) {
    put_label(loading_the_data_file);
    const SetNames names = set_names(settings.paths, settings.set);
    const std::string output_name =
        tabulation_data_file_name(settings.paths, {settings.set.name, "$"});
    // The selection file is an input too, so it is compared with the output name along with the
    // files of the set. This must happen before copy_entries, which replaces the output.
    if (names.includes(output_name) ||
        same_file(command_line.value("$f").value_or(""), output_name)) {
        ring_bells(6);
        throw FatalError("BAD FILESPEC", "the tabulation subfile would replace an input");
    }
    // Nothing is salvaged here: tabulate reads the set whole, so a table of what is left of a cut
    // file would look whole.
    SubfileSource source{DataFile(names.data, Access::read),
                         ContextFile(names.contexts, Access::read)};
    ItemFilter items(command_line, names);
    // The alternative contexts have to be in place before the selector is built, because its
    // constructor reads the context texts and keeps only the outcome.
    open_alternative_context(source.contexts, settings.paths, settings.set);

    const EntrySelector selector(choose_ranges(command_line, settings, codes), source.contexts);
    copy_entries(source, output_name, copy_screen, [&](const FaunalEntry& entry) {
        // Ranges are tested first, so items are read only for entries inside them. A bad item
        // record of an entry outside the ranges does not stop the run.
        return selector.entry_selected(entry) && items.passes(entry);
    });
}

}  // namespace

void tabselect_main(Arguments arguments) {
    const CommandLine command_line(arguments);
    Settings settings = read_settings(arguments, "cdsat");
    show_banner(banner);
    // The set from read_settings is replaced whole, while its paths and options are kept. The
    // upper-casing must follow, or it would be lost with the old set.
    settings.set = command_line.tabulation_choice();
    settings.set.name = upper_case(settings.set.name);
    settings.set.alternative_context = upper_case(settings.set.alternative_context);
    build_tabulation_subfile(command_line, settings,
                             load_code_file(settings.set.name, settings.paths));
}

}  // namespace faunarc::tabselect
