/*
 * Runs data entry on one file set, round after round. Each round draws the status line, checks the
 * disk, has the form filled in, runs the auxiliary dialogues if a function key asked for them, and
 * files the entry. The key that ended a round travels in FormResult::ending back to the loop,
 * where it chooses how the next round starts. The context of the last filed entry is the state
 * that links the rounds. file_data opens and checks the set beforehand and closes it with its
 * headers on either way out.
 */
#include "entry/data_entry.h"

#include "console/errors.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/video.h"
#include "console/waiting.h"
#include "entry/entry_form.h"
#include "entry/screens.h"
#include "fileset/code_file.h"
#include "forms/auxiliary_form.h"
#include "forms/entry_printout.h"
#include "forms/form.h"

namespace faunarc::entry {
namespace {

constexpr AuxiliaryLook auxiliary_look{
    .first_row_to_clear = 7,
    .listed_value = [](double value) { return format_significant(value, 3); },
};

void announce(std::string_view message) {
    put_label({11, 5, Style::bright, message});
    delay(2);
}

/// One run of data entry on an open set.
class DataEntry {
public:
    DataEntry(Workbench& bench, FileSet& set) : bench_(bench), set_(set) {}

    void run();

private:
    void show_status_line() const;
    Key take_entry(bool new_context);
    AuxiliaryData enter_auxiliary_data(FormResult& form);
    bool file(const FormResult& form, const AuxiliaryData& items);
    void print_running_record(const DecodedEntry& filed, const AuxiliaryData& items) const;
    void replace_last_entry();

    Workbench& bench_;
    FileSet& set_;
    // Empty until an entry has been filed in this run. It is both the context that the next form
    // may keep and the one that print_entry is given as the context before.
    std::optional<std::string> previous_context_;
};

// The key that ends one entry decides how the next begins.
void DataEntry::run() {
    // Starting as if Insert had been pressed makes the first form ask for a context, as there is
    // none to keep yet.
    for (Key pending = Key::insert; pending != Key::escape;) {
        show_status_line();
        if (pending == Key::del) {
            replace_last_entry();
            // Drawn again because a removal changes the record number on it.
            show_status_line();
        }
        // Tested before each form, so that nobody types an entry that has no room. The plain
        // return lets file_data close the set as usual.
        if (disk_free_clusters(bench_.paths[Directory::data]) == 0) {
            put_text_at(10, 10, disk_full_message);
            delay(5);
            return;
        }
        // After Delete the context is asked for too, since the kept one may belong to the entry
        // just removed.
        pending = take_entry(is_one_of(pending, {Key::insert, Key::del}));
    }
}

void DataEntry::show_status_line() const {
    fresh_screen();
    put_text_at(1, 1, "Faunal file in use:");
    put_text_at(1, 22, bench_.set.name);
    show_subfile(bench_.set);
    show_record_number(set_.data.count());
}

Key DataEntry::take_entry(bool new_context) {
    FormResult form = fill_entry_form(bench_, new_context ? std::nullopt : previous_context_);
    // An incomplete form files nothing; its key alone goes back to the loop.
    if (!form.complete) {
        return form.ending;
    }
    const AuxiliaryData items = enter_auxiliary_data(form);
    // A refused entry does not hold up Esc: the run still ends.
    if (!file(form, items) && form.ending != Key::escape) {
        return Key::insert;  // Or the next entry would slip into the context before this one's.
    }
    return form.ending;
}

AuxiliaryData DataEntry::enter_auxiliary_data(FormResult& form) {
    // RETURN and Esc under a complete form mean that no more data follows. Esc files the entry all
    // the same and then ends the run.
    const auto is_over = [&] { return is_one_of(form.ending, {Key::enter, Key::escape}); };
    if (is_over()) {
        return {};
    }
    clear_from_row(3);
    Printout screen = Printout::to_screen();
    print_entry(bench_, {set_.data.count(), form.entry, form.context}, previous_context_, screen);

    AuxiliaryForm dialogues(bench_, auxiliary_look, form.entry.codes[Field::anatomy]);
    // The first pass uses the key that closed the form, and later ones the key read here, until
    // RETURN or Esc replaces it in form.ending.
    do {
        dialogues.run(form.ending);
        show_function_keys();
        form.ending = get_key();
    } while (!is_over());
    return dialogues.items();
}

bool DataEntry::file(const FormResult& form, const AuxiliaryData& items) {
    // The number is taken before filing, while the count is still the new entry's number: with 5
    // entries filed, numbered 0 to 4, this one is 5.
    DecodedEntry filed{set_.data.count(), form.entry, form.context};
    try {
        filed.entry = set_.file_entry(form.entry, form.context, items);
    } catch (const LimitReached& limit) {
        show_warning(std::string(limit.what()) + " NOT FILED");
        return false;
    }
    if (bench_.options.is_on(Option::running_record)) {
        print_running_record(filed, items);
    }
    // Set only after the printing, which still needs the context of the entry before, and not at
    // all when filing was refused.
    previous_context_ = form.context;
    return true;
}

void DataEntry::print_running_record(const DecodedEntry& filed, const AuxiliaryData& items) const {
    try {
        Printout printer = Printout::to_printer();
        print_entry(bench_, filed, previous_context_, printer);
        // Number 0 means that the entry has no auxiliary data.
        if (filed.entry.auxiliary_number != 0) {
            print_auxiliary_data(bench_, items, filed.entry.codes[Field::anatomy], printer);
        }
        printer.close();
    } catch (const CannotOpen& failure) {
        show_warning(std::string(failure.what()) + ": the entry is filed but not printed.", 3);
    }
}

void DataEntry::replace_last_entry() {
    // The loop's own step removes an entry that cannot be read, without asking, and goes on to the
    // one before. With 5 entries of which number 4 is unreadable, 4 goes and the question is put
    // for 3. A readable entry ends the loop, whatever the answer.
    for (; set_.data.count() > 0; set_.data.remove_last()) {
        clear_from_row(3);
        put_text_at(10, 1, "Is this the entry you wish to remove? (Y or N)");
        set_cursor(12, 1);
        const std::optional<DecodedEntry> last = set_.read_entry(set_.data.count() - 1);
        if (!last) {
            announce("ZERO VALUE ENTRY REMOVED");
            continue;
        }
        Printout screen = Printout::to_screen();
        print_entry(bench_, *last, std::nullopt, screen);
        const bool confirmed = letter_of(get_key()) == 'Y';
        if (confirmed) {
            set_.data.remove_last();
        }
        announce(confirmed ? "ENTRY REMOVED" : "ENTRY RETAINED");
        return;
    }
    clear_from_row(3);
    announce("NO ENTRY TO REMOVE");
}

}  // namespace

void file_data(Workbench& bench) {
    reset_disk();
    FileSet set = open_file_set(bench.paths, bench.set, Access::update, NewSet::allowed);
    set.watch_other_data_files(other_data_files(bench.paths, bench.set));
    set.check_references();
    // New files get their headers now: on a disk that has filled up there is no room for them.
    set.update_headers();
    // The copy comes before the first entry, so that a refusal to make it leaves nothing filed.
    make_data_code_file(bench.paths, bench.set.name);
    try {
        DataEntry(bench, set).run();
    } catch (...) {
        // Entries filed before the failure stay counted in the headers; the exception then goes on
        // to the caller.
        set.close_with_headers();
        throw;
    }
    fresh_screen();
    set.close_with_headers();
}

}  // namespace faunarc::entry
