/*
 * Carries a subfile from the choice of its designator to the finished copy. ask_new_subfile
 * settles a name that is none of the set's files, open_subfile_source opens the inputs and claims
 * that name, and copy_entries writes the entries that the caller's filter accepts. The calls
 * belong in that order, because the output is created only by the last.
 */
#include "selection/subfile.h"

#include "console/format.h"
#include "console/prompts.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"
#include "fileset/file_set.h"
#include "fileset/salvage.h"

namespace faunarc {
namespace {

constexpr Label designator_labels[] = {
    {17, 17, Style::key, "Please enter the "},
    {18, 20, Style::normal, "single-character subfile designator"},
    {19, 17, Style::key, "for the file you are about to create."},
    {20, 19, Style::key, "Upper case letters and numbers may be used."},
};

/// The share of the input file that lies before an entry.
Offset percent_before(EntryNumber number, Offset end) {
    // Multiplying before dividing keeps the integer result useful: 500 bytes of 2000 give 25,
    // where dividing first would give 0.
    return (SetFile::header_size + entry_size * number) * 100 / end;
}

}  // namespace

Settings read_subfile_settings(Arguments arguments) {
    Settings settings = read_settings(arguments, "cdsa");
    settings.set.name = upper_case(settings.set.name);
    if (settings.set.designator.empty()) {
        settings.set.designator = "~";
    }
    return settings;
}

NewSubfile ask_new_subfile(const PathTable& paths, const SetChoice& set) {
    // Built first, so that a set name that names no file is refused before anything is asked.
    const SetNames inputs = set_names(paths, set);
    for (;;) {
        draw_box(designator_box, Style::key, Inside::cleared);
        put_labels(designator_labels);
        const std::string designator = read_designator(Style::bright);
        // An empty answer draws the box afresh and asks again, so a returned designator is never
        // empty.
        if (designator.empty()) {
            continue;
        }
        const std::string file_name = data_file_name(paths, {set.name, designator});
        if (inputs.includes(file_name)) {
            refuse_filespec({designator_field.row, 34}, "BAD FILESPEC", designator_box, Style::key);
            continue;
        }
        put_label({15, 16, Style::key, loading_data_file});
        return {designator, file_name};
    }
}

SubfileSource open_subfile_source(const PathTable& paths, const SetChoice& set,
                                  const std::string& subfile_name) {
    const SetNames names = set_names(paths, set);
    // Nothing of the set's own contexts is saved where an alternative file stands in for them, so
    // a cut in them is refused at once, as every other reader refuses it.
    const Access own_contexts = set.has_alternative_context() ? Access::read : Access::salvage;
    SubfileSource source{DataFile(names.data, Access::salvage),
                         ContextFile(names.contexts, own_contexts)};
    // This comes before the claim, so that the output name is checked against the context file
    // really in use.
    open_alternative_context(source.contexts, paths, set, Access::salvage);
    claim_salvage_output({&source.data.file(), &source.contexts.file()}, subfile_name);
    return source;
}

void copy_entries(SubfileSource& source, const std::string& output_name, const CopyScreen& screen,
                  const EntryFilter& filter) {
    fresh_screen();
    hide_cursor();
    draw_box(screen.box, Style::bright);
    put_label({8, screen.box.left + 2, Style::blinking, screen.title});

    DataFile output(SetFile::replacing(output_name));
    // No percentage is -1, so the first entry always draws the progress line. After that it is
    // redrawn only when the whole number changes.
    Offset shown = -1;
    for (EntryReader reader(source.data); !reader.at_end();) {
        if (const Offset percent = percent_before(reader.next_number(), source.data.file().end());
            percent != shown) {
            put_label({10, 30, screen.progress_style, format_long(percent, 3) + "% complete"});
            shown = percent;
        }
        FaunalEntry entry = reader.read();
        // A deleted entry may name a context that is gone, so only live ones are checked. The
        // check precedes the filter and thus covers entries which the filter would reject.
        if (!entry.deleted()) {
            source.contexts.check(entry.context_number);
        }
        // The filter gets this local copy and may alter it; what is appended is the altered entry,
        // and the source stays as it was.
        if (filter(entry)) {
            output.append(entry);
        }
    }
    // The output is completed before the inputs are reported, since a report can end the program.
    // In the other order, the entries saved from a cut file would be left in an output that reads
    // as damaged.
    output.file().close_with_header();
    fresh_screen();
    source.data.file().report_if_cut_short();
    source.contexts.file().report_if_cut_short();
}

void announce_completion() {
    put_text_at(10, 30, "Subfile selection complete.");
    delay(1);
}

void show_original_file(const SetChoice& set) {
    fresh_screen();
    put_text_at(1, 1, "Original file: " + set.name);
    if (set.is_subfile()) {
        put_text_at(1, 25, "(" + set.designator + ")");
    }
}

}  // namespace faunarc
