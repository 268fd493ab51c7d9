/*
 * Gathers an entry with its context and auxiliary data into one view, and prints that view on the
 * screen. Damage in one kind of auxiliary data costs only that kind: its name is noted and the
 * rest is still read. Printing runs on from the cursor, so the entry has to be shown before its
 * auxiliary data.
 */
#include "edit/view.h"

#include "console/errors.h"
#include "console/format.h"
#include "console/video.h"
#include "forms/entry_printout.h"

namespace faunarc::edit {

std::string_view context_of(const FaunalEntry& entry, const ContextFile& contexts) {
    return contexts.has(entry.context_number)
               ? std::string_view(contexts.text(entry.context_number))
               : "?";
}

View read_view(FileSet& set, EntryNumber number) {
    // Damage to the entry itself is not caught here and goes to the caller.
    View view{.entry = set.data.entry(number)};
    view.context = context_of(view.entry, set.contexts);

    // On damage the result is an empty value of the type that the reader returns, so the view can
    // be filled in any case.
    const auto try_to_read = [&](std::string_view name, auto read) {
        try {
            return read();
        } catch (const Damage&) {
            view.unreadable.push_back(name);
            return decltype(read()){};
        }
    };
    // Comes first because it says where the four items are. If it is damaged, they are read
    // through an empty record.
    const AuxiliaryRecord record =
        try_to_read("Auxiliary data", [&] { return set.auxiliary.record_of(view.entry); });
    view.items = {
        try_to_read("Comment", [&] { return read_comment(set.comments, record.comment); }),
        try_to_read("Measurements",
                    [&] { return read_measurements(set.measurements, record.measurements); }),
        try_to_read("Butchery", [&] { return read_butchery(set.butchery, record.butchery); }),
        try_to_read("Dental Aging",
                    [&] { return read_dental_aging(set.dental_aging, record.dental_aging); }),
    };
    return view;
}

void show_entry(const View& view, const CodeTables& codes) {
    clear_from_row(3);
    Printout screen = Printout::to_screen();
    print_context(view.context, screen);
    console_puts("\n  " + format_int(view.entry.multiplier) + ' ');
    console_puts(field_texts(view.entry.codes, codes, /*descriptions=*/true));
}

void show_auxiliary_data(const View& view, const Workbench& bench) {
    // Between the name of the file and the box of keys.
    constexpr ScrollWindow list_window{2, 17};
    // Listed even when the option turns off the auxiliary data, so damage does not go unnoticed.
    for (const std::string_view name : view.unreadable) {
        console_puts(std::string(name) + ": ?\n");
    }
    if (!bench.options.is_on(Option::no_auxiliary_print)) {
        Printout screen = Printout::to_screen();
        print_auxiliary_data(bench, view.items, view.entry.codes[Field::anatomy], screen,
                             list_window);
    }
}

}  // namespace faunarc::edit
