/*
 * Shows entries one at a time and lets the user step, edit or delete, either through the whole
 * file or through the matches of a pattern. Both ways begin with a record number and then repeat a
 * visit, which draws an entry, waits for a key and carries out an edit or a deletion. The key
 * comes back to the loop, which decides from it what to show next. Entry numbers count from 0 in
 * here and from 1 for the user.
 */
#include "edit/review.h"

#include <optional>

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/text.h"
#include "console/video.h"
#include "console/waiting.h"
#include "edit/edit_forms.h"
#include "edit/replacement.h"
#include "forms/form.h"

namespace faunarc::edit {
namespace {

constexpr Box prompt_box{18, 8, 25, 60};

// clang-format off
constexpr Label key_help[] = {
    {20, 10, Style::key, "Up & Down Arrows"}, {20, 28, Style::bright, "Step thru File"},
    {22, 10, Style::key, "E"},                {22, 12, Style::bright, "Edit"},
    {22, 22, Style::key, "D"},                {22, 24, Style::bright, "Delete"},
    {22, 34, Style::key, "ESC"},              {22, 38, Style::bright, "Main Menu"},
};
// clang-format on

constexpr Label search_help[] = {
    {2, 1, Style::bright, "Enter the record to search for;"},
    {2, 35, Style::key, "Down Arrow"},
    {2, 46, Style::bright, "for a wildcard field."},
};

std::optional<EntryNumber> ask_start_record(EntryNumber count) {
    constexpr Position field{23, 30};
    constexpr int digits = 9;
    const ScopedStyle style(Style::bright);
    clear_from_row(2);
    draw_box(prompt_box, Style::bright);
    // With no entries no number could ever be accepted, and the loop below would not end. It also
    // means that a visit always has at least one entry to show.
    if (count == 0) {
        put_text_at(20, 10, "This file has no entries.");
        delay(5);
        return std::nullopt;
    }
    put_text_at(20, 10, "Enter the record number at which the");
    put_text_at(21, 12, " search is to begin.");
    for (;;) {
        put_bar(field, digits, Style::bright);
        set_cursor(field);
        const EntryNumber typed = leading_integer(edit_digits(digits).text);
        // In a file of 50 entries, 1 to 50 are taken and become 0 to 49. Anything else is asked
        // for again.
        if (typed >= 1 && typed <= count) {
            return typed - 1;
        }
    }
}

Key review_keys(const FaunalEntry& entry, EntryNumber number, EntryNumber count) {
    draw_box(prompt_box, Style::bright);
    put_labels(key_help);
    if (number == 0) {
        // In a file with a single entry, this message and the next one both appear.
        show_message({24, 32, Style::key, "START OF FILE."}, prompt_box);
    }
    if (number == count - 1) {
        show_message({24, 32, Style::key, "END OF FILE."}, prompt_box);
    }
    if (entry.deleted()) {
        show_message({19, 32, Style::key, "DELETED ENTRY"}, prompt_box);
    }
    return choose_key({Key::up, Key::down, key_for('E'), key_for('D'), Key::escape});
}

// Arrows and Esc do nothing here; the loops that called for the visit act on them.
void apply_review_action(Workbench& bench, FileSet& set, EntryNumber number, const View& view,
                         Key key) {
    if (key == key_for('D')) {
        set.delete_entry(number);
        show_message({24, 20, Style::bright, "ENTRY DELETED"}, prompt_box);
        delay(3);
    } else if (key == key_for('E')) {
        replace_entry(bench, set, number, view);
    }
}

/// Shows an entry, lets the user delete or replace it, and gives the key that was pressed.
Key visit(Workbench& bench, FileSet& set, EntryNumber number) {
    // Read afresh on every visit, so after an edit or a deletion the next visit shows what the set
    // holds now.
    const View view = read_view(set, number);
    show_record_number(number);
    clear_row(2);
    // This clears everything from row 3 down, so it has to come before the auxiliary data and the
    // box of keys.
    show_entry(view, bench.codes);
    show_auxiliary_data(view, bench);
    const Key key = review_keys(view.entry, number, set.data.count());
    apply_review_action(bench, set, number, view, key);
    return key;
}

/// The first match from an entry on, in steps of 1 or -1. The count runs on the screen.
std::optional<EntryNumber> find_match(FileSet& set, const SearchPattern& pattern,
                                      std::int64_t first, int step) {
    // The signed 64-bit place lets a backward search step from 0 to -1 and end there. Neither
    // direction wraps round.
    for (std::int64_t place = first; place >= 0 && place < set.data.count(); place += step) {
        const auto number = static_cast<EntryNumber>(place);
        show_record_number(number);
        const FaunalEntry entry = set.data.entry(number);
        if (pattern.matches(entry, context_of(entry, set.contexts))) {
            return number;
        }
    }
    return std::nullopt;
}

// The arrows search from the neighbour of the entry shown: from 7, Up starts at 6. If nothing more
// matches that way, the same entry is shown again. After an edit or a deletion the search begins
// at the entry itself and goes forward, and finding none ends the whole search.
std::optional<EntryNumber> match_after(FileSet& set, const SearchPattern& pattern,
                                       EntryNumber shown, Key key) {
    if (key == Key::up || key == Key::down) {
        const int step = key == Key::up ? -1 : 1;
        return find_match(set, pattern, std::int64_t{shown} + step, step).value_or(shown);
    }
    // An edited entry may match no more, and then there is nothing to come back to.
    return key == Key::escape ? std::nullopt : find_match(set, pattern, shown, 1);
}

}  // namespace

void review_records(Workbench& bench, FileSet& set) {
    const std::optional<EntryNumber> start = ask_start_record(set.data.count());
    if (!start) {
        return;
    }
    for (EntryNumber number = *start;;) {
        const Key key = visit(bench, set, number);
        if (key == Key::escape) {
            return;
        }
        // At either end of the file the number stays, and the same entry is shown again. The same
        // happens after E and D.
        if (key == Key::up && number > 0) {
            --number;
        } else if (key == Key::down && number < set.data.count() - 1) {
            ++number;
        }
    }
}

void search_records(Workbench& bench, FileSet& set) {
    const std::optional<EntryNumber> start = ask_start_record(set.data.count());
    if (!start) {
        return;
    }
    put_labels(search_help);
    const std::optional<SearchPattern> pattern = enter_search_pattern(bench);
    if (!pattern) {
        return;
    }
    std::optional<EntryNumber> match = find_match(set, *pattern, *start, 1);
    if (!match) {
        // With a start at 100, the first pass covers 100 to the end. This second one begins at 0
        // and so finds what lies before the start.
        match = find_match(set, *pattern, 0, 1);
    }
    while (match) {
        // The visit runs first, as an argument, so the next match is sought in the set as the user
        // has just left it.
        match = match_after(set, *pattern, *match, visit(bench, set, *match));
    }
}

}  // namespace faunarc::edit
