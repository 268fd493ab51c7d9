#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fileset/file_set.h"
#include "forms/workbench.h"

namespace faunarc::edit {

/// An entry with as much of its data as can be read. Editing is how a set is repaired, so damage
/// is shown here rather than ending the program.
struct View {
    FaunalEntry entry;
    std::string context;
    AuxiliaryData items;
    std::vector<std::string_view> unreadable;  ///< The names of the parts that are damaged.
};

/// The entry's context, or "?" when there is no such record.
std::string_view context_of(const FaunalEntry& entry, const ContextFile& contexts);

View read_view(FileSet& set, EntryNumber number);

/// Clears the screen from row 3 and shows the context, the multiplier and the descriptions.
void show_entry(const View& view, const CodeTables& codes);

/// Shows the auxiliary data at the cursor, as far as the options allow.
void show_auxiliary_data(const View& view, const Workbench& bench);

}  // namespace faunarc::edit
