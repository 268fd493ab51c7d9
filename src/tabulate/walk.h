#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fileset/code_table.h"
#include "fileset/file_set.h"
#include "fileset/index_file.h"

namespace faunarc::tabulate {

/// The files from which a table is counted. In a table of items, only entries with one take part.
struct Source {
    Source(const PathTable& paths, const SetChoice& set, std::optional<ItemKind> item_kind);

    bool takes_part(const FaunalEntry& entry);
    DecodedEntry read(EntryNumber number);

    std::optional<ItemKind> kind;
    DataFile data;  ///< First: held, nobody can finish the set under the companions' names.
    ContextFile contexts;
    std::optional<AuxiliaryFile> auxiliary;  ///< These two only for a table of items.
    std::optional<SetFile> items;

private:
    Source(const SetNames& names, const std::string& contexts_name,
           std::optional<ItemKind> item_kind);
};

/// Entries that agree in the first so many of SPECIES, ANATOMY, CONTEXT and SIDE, the order in
/// which every table but the cross-tabulation is grouped.
enum class Grouping { species = 1, anatomy, context, side };

/// Leaves only the entries that take part in the index, and tells whether it keeps their groups
/// together. One that was made for another table, or before an edit, would split them.
bool keep_participants(Index& index, Source& source, Grouping grouping);

/// A run of entries in index order.
using Group = std::span<const EntryNumber>;

void for_each_group(Source& source, Group entries, Grouping grouping,
                    const std::function<void(Group)>& handle);

/// What stands over a group's table.
struct Heading {
    std::string species;
    std::string anatomy;
    std::string context;
};

Heading heading_of(const DecodedEntry& first, const CodeTables& codes);

/// The heading as the butchery and side-by-aging tables print it.
std::string ruled_heading(const Heading& heading);

}  // namespace faunarc::tabulate
