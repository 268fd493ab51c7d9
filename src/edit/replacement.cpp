/*
 * Leads the user through replacing one entry: the form, then the auxiliary data, then the
 * recording. All changes are made to a copy of the view, and the set is touched only by the last
 * step, so Esc in the form needs no undoing. The old comment lies in a scratch file meanwhile,
 * which the scratch object removes on every way out unless it was told to keep it.
 */
#include "edit/replacement.h"

#include "console/errors.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/text_file.h"
#include "console/video.h"
#include "console/waiting.h"
#include "edit/edit_forms.h"
#include "forms/auxiliary_form.h"
#include "forms/comment.h"
#include "forms/form.h"

namespace faunarc::edit {
namespace {

constexpr AuxiliaryLook auxiliary_look{
    .first_row_to_clear = 2,
    .listed_value = [](double value) { return format_fixed(value, 3); },
};

/// The scratch file for the time of one edit. Left behind, it would turn up as the comment of the
/// next entry that gets one.
class CommentScratch {
public:
    explicit CommentScratch(const PathTable& paths) : name_(comment_scratch_name(paths)) {
        // A file left by an earlier run must not pass for the comment of this entry, which may
        // have none.
        remove_comment_scratch();
    }
    // A copy would discard the file at its own end, while the first object still needs it.
    CommentScratch(const CommentScratch&) = delete;
    CommentScratch& operator=(const CommentScratch&) = delete;

    ~CommentScratch() {
        if (!kept_) {
            discard_file(name_);
        }
    }

    void write_comment_scratch(std::string_view comment) const {
        Stream stream = open_or_exit(name_, OpenMode::create);
        write_text(comment, stream);
        stream.close();
    }

    void keep() { kept_ = true; }

private:
    void remove_comment_scratch() const { remove_file(name_); }

    std::string name_;
    bool kept_ = false;
};

void report_full_disk() {
    draw_box({10, 20, 12, 60}, Style::bright);
    put_label({11, 21, Style::bright, disk_full_message});
    delay(5);
}

// RETURN leads through each kind that is held, so that none is carried over unseen.
void enter_auxiliary_data(AuxiliaryForm& dialogues, Key key, const View& view,
                          const CodeTables& codes) {
    // Return or Esc ends the loop only when no held kind is left to visit. Return runs the next
    // held kind; any other key is passed on as it is.
    while (!is_one_of(key, {Key::enter, Key::escape}) || dialogues.next_held()) {
        show_entry(view, codes);
        dialogues.run(key == Key::enter ? dialogues.next_held().value_or(key) : key);
        show_function_keys();
        key = get_key();
    }
}

void record(FileSet& set, EntryNumber number, const View& view, const AuxiliaryData& items) {
    // Either exception ends in a warning and an early return, so the message of success appears
    // only after the replacement went through.
    try {
        set.replace_entry(number, view.entry, view.context, items);
    } catch (const LimitReached& limit) {
        show_warning(std::string(limit.what()) + " NOT RECORDED");
        return;
    } catch (const DamagedEntryInTheWay& damaged) {
        const std::string file = damaged.designator == '\0' ? ""
                                 : damaged.designator == '~'
                                     ? " of the primary file"
                                     : std::string(" of subfile ") + damaged.designator;
        // Entries count from 0 but are shown from 1. Number 41 with the designator '~' reads
        // "Record 42 of the primary file is damaged".
        show_warning("Record " + format_unsigned(damaged.number + 1) + file +
                     " is damaged: delete it first. NOT RECORDED");
        return;
    }
    show_message({25, 20, Style::bright, "ENTRY RECORDED"});
    delay(3);
}

}  // namespace

void replace_entry(Workbench& bench, FileSet& set, EntryNumber number, View view) {
    // Tested before the scratch file is written and before the user types anything.
    if (disk_free_clusters(bench.paths[Directory::data]) == 0) {
        report_full_disk();
        return;
    }
    CommentScratch scratch(bench.paths);
    if (view.items.comment) {
        scratch.write_comment_scratch(*view.items.comment);
    }

    clear_row(2);
    put_label({2, 10, Style::bright, "Enter the item to replace it."});
    // Must be read before the form runs, since the form changes the anatomy code in the view. The
    // dialogues are made with the new code and are given the old one with the items.
    const CodeNumber former_anatomy = view.entry.codes[Field::anatomy];
    const std::optional<Key> key = enter_replacement(bench, view);
    if (!key) {
        return;
    }

    AuxiliaryForm dialogues(bench, auxiliary_look, view.entry.codes[Field::anatomy]);
    dialogues.hold(view.items, former_anatomy);
    enter_auxiliary_data(dialogues, *key, view, bench.codes);
    if (dialogues.comment_was_refused()) {
        // A refused comment would otherwise be lost with the scratch file.
        scratch.keep();
    }
    record(set, number, view, dialogues.items());
}

}  // namespace faunarc::edit
