#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/printout.h"
#include "fileset/file_set.h"
#include "forms/workbench.h"

namespace faunarc {

/// What printouts show of a code: itself or its description, as the options say.
std::string printed_text(const Workbench& bench, Field field, CodeNumber code);

/// A new line with the context.
void print_context(std::string_view context, Printout& out);

/// The eight fields as they follow the multiplier: codes on one line, or descriptions on two.
std::string field_texts(const Codes& codes, const CodeTables& tables, bool descriptions);

/// The entry's line, under a line for its context unless that is the one before.
void print_entry(const Workbench& bench, const DecodedEntry& decoded,
                 std::optional<std::string_view> previous_context, Printout& out);

/// Prints entries one after another as print_entry does, each under its context unless that is
/// the one before. A field's text is made once for each code met, not once for each entry: a
/// listing of a million entries spends its time here.
class EntryPrinter {
public:
    EntryPrinter(const Workbench& bench, Printout& out,
                 std::optional<std::string_view> previous_context = std::nullopt);

    /// The context stays the entry's, and so must last until the next entry is printed.
    void print(const DecodedEntry& decoded);

private:
    const std::string& field_text(Field field, CodeNumber code);

    const Workbench& bench_;
    Printout& out_;
    std::optional<std::string_view> previous_context_;
    bool descriptions_;
    PerField<std::vector<std::string>> field_texts_;  // By code; empty until the code is met.
    std::string text_;
};

/// Comment, measurements, butchery and dental aging, as far as the options allow. The lists under
/// the last two headings scroll in the window given.
void print_auxiliary_data(const Workbench& bench, const AuxiliaryData& items, CodeNumber anatomy,
                          Printout& out, ScrollWindow list_window = console().window);

}  // namespace faunarc
