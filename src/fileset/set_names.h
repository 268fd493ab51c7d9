#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fileset/config.h"

namespace faunarc {

/// Which data the user wants to work on.
struct SetChoice {
    std::string name;
    std::string designator;           ///< "~" for the primary file, else the subfile's character.
    std::string alternative_context;  ///< Empty for the set's own context file.

    bool is_subfile() const { return !designator.starts_with('~'); }
    bool has_alternative_context() const { return !alternative_context.empty(); }
};

/// The full names of the seven files of a set.
struct SetNames {
    std::string data;
    std::string contexts;
    std::string auxiliary;
    std::string comments;
    std::string measurements;
    std::string butchery;
    std::string dental_aging;

    /// The data file first.
    std::array<std::string, 7> all() const;

    /// The set's primary data file, beside the companions, whichever data file this set opens.
    std::string primary_data() const;

    /// Whether the name leads to one of these files, by whatever path.
    bool includes(std::string_view name) const;
};

/// Ends the program, before any file of the set is opened, when its data file is there but a
/// companion is not: opening would make that one empty, and the entries would lose their data.
/// A replacement of the set that a run committed but did not complete is finished first, since
/// until then a new set has its companions only under the names of drafts.
void require_companions(const SetNames& names);

/// Whether a typed name has a part after its folders: without one the files would be hidden ones,
/// such as ".F~~", which no list shows.
bool has_name_part(std::string_view name);

/// The files of a set whose name was typed with its drive and path.
SetNames set_names(const std::string& typed_name, std::string_view designator = "~");

/// The set's own files in the directories of the path table. A subfile has only a data file of
/// its own, in the subfile directory. A set that lacks a companion ends the program.
SetNames set_names(const PathTable& paths, const SetChoice& set);

/// The same for the readers of the tabulation chain, which find subfile "$" in the work directory.
SetNames tabulation_names(const PathTable& paths, const SetChoice& set);

/// The set's data files that exist besides the chosen one: the primary file and the subfiles,
/// the tabulation subfile too. All of them refer to the same companions.
std::vector<std::string> other_data_files(const PathTable& paths, const SetChoice& set);

std::string context_file_name(std::string_view name_with_path);

/// The file from which the contexts are to be read: the alternative one if there is one.
std::string contexts_in_use(const PathTable& paths, const SetChoice& set);

}  // namespace faunarc
