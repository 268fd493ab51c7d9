/*
 * Lists the entries of a set on the chosen output, either in file order or in the order of an
 * index. Both ways open the set, put the file names on the fixed top rows, print a title and then
 * each entry that can be read, followed by its auxiliary data. Esc cuts a listing short, but it
 * still counts as made, so the caller closes the output.
 */
#include "entry/retrieval.h"

#include "console/files.h"
#include "console/keys.h"
#include "console/video.h"
#include "entry/index_listing.h"
#include "entry/screens.h"
#include "forms/entry_printout.h"

namespace faunarc::entry {
namespace {

std::string listing_title(const SetChoice& set) {
    std::string title = "Faunal File: " + set.name;
    if (set.is_subfile()) {
        title += " Subfile: " + set.designator;
    }
    if (set.has_alternative_context()) {
        title += "\n Context File: " + set.alternative_context;
    }
    return title;
}

void list_auxiliary_data(const Workbench& bench, FileSet& set, const FaunalEntry& entry,
                         Printout& out) {
    // Entries with auxiliary number 0 have nothing to read. The option is on when every kind of
    // auxiliary data is switched off.
    if (entry.auxiliary_number != 0 && !bench.options.is_on(Option::no_auxiliary_print)) {
        print_auxiliary_data(bench, set.read_auxiliary_data(entry), entry.codes[Field::anatomy],
                             out);
    }
}

void list_in_file_order(const Workbench& bench, FileSet& set, Printout& out) {
    // Only rows 2 to 23 scroll, which keeps the file names on row 1. The window lasts until this
    // function returns, before end_listing uses row 24.
    const ScopedScrollWindow window(2, 23);
    set_cursor(2, 1);
    out_puts(listing_title(bench.set) + "\n\n\n", out);

    EntryPrinter printer(bench, out);
    for (EntryReader reader(set.data); !reader.at_end() && !pause_or_escape();) {
        // The number has to be taken first, because read moves the reader on to the next entry.
        const EntryNumber number = reader.next_number();
        // An entry that gives no decoded value is passed over without a line.
        if (const std::optional<DecodedEntry> decoded = set.decode(number, reader.read())) {
            printer.print(*decoded);
            list_auxiliary_data(bench, set, decoded->entry, out);
        }
    }
}

void list_in_index_order(const Workbench& bench, FileSet& set, const ChosenIndex& index,
                         Printout& out) {
    // The window starts lower here, as the names of the context and index files take row 2.
    const ScopedScrollWindow window(6, 23);
    set_cursor(6, 1);
    out_puts(listing_title(bench.set) + "\n Index File: " + index.name + "\n\n\n", out);

    // One listing object serves the whole walk, since it remembers the entry before to decide on
    // headings.
    IndexListing listing(bench, index.hierarchy, out);
    for (const EntryNumber number : index.slots) {
        if (pause_or_escape()) {
            break;
        }
        if (const std::optional<DecodedEntry> decoded = set.read_entry(number)) {
            listing.print_index_line(*decoded);
            list_auxiliary_data(bench, set, decoded->entry, out);
        }
    }
}

/// Leaves the cursor where the wait for Esc is asked.
void end_listing() {
    clear_row(24);
    set_cursor(24, 10);
}

}  // namespace

bool retrieve_raw_data(const Workbench& bench, Printout& out) {
    reset_disk();
    clear_from_row(5);
    FileSet set = open_for_listing(bench);

    fresh_screen();
    put_text_at(1, 1, "Faunal file in use: " + bench.set.name);
    show_subfile(bench.set);
    put_text_at(1, 52, "Context file: " + bench.set.alternative_context);
    list_in_file_order(bench, set, out);
    end_listing();
    return true;
}

bool retrieve_indexed_file(const Workbench& bench, Printout& out) {
    clear_from_row(5);
    FileSet set = open_for_listing(bench);
    const std::optional<ChosenIndex> index = choose_index(bench.paths, set);
    // Nothing has been written to out yet, so the caller can drop the output unclosed.
    if (!index) {
        return false;
    }
    show_file_names(bench.set);
    put_text_at(2, 40, " Index file: " + index->name);
    list_in_index_order(bench, set, *index, out);
    end_listing();
    return true;
}

}  // namespace faunarc::entry
