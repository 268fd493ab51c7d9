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

/// What opening does with a set none of whose files is there yet.
enum class NewSet {
    refused,  ///< "Cannot open" and the data file's name.
    allowed,  ///< It is made: by data entry, or as the new output of compact or combine.
};

/// The names for a message, one after the other.
std::string joined(const std::vector<std::string>& names);

/// Ends the program, before any file of the set is opened, unless all seven files are there, or
/// none is and a new set is allowed. Opening the others would make them empty, and the entries
/// would lose their data; and a lone file may be another set's alternative context file. A
/// replacement of the set that a run committed but did not complete is finished first, since until
/// then a new set has its companions only under the names of drafts.
void require_whole_set(const SetNames& names, NewSet new_set = NewSet::refused);

/// The files of a set whose name was typed with its drive and path.
SetNames set_names(const std::string& typed_name, std::string_view designator = "~");

/// The set's own files in the directories of the path table. A subfile has only a data file of
/// its own, in the subfile directory. A set that is not whole ends the program; where a new set is
/// allowed, so is a new subfile of a whole set.
SetNames set_names(const PathTable& paths, const SetChoice& set, NewSet new_set = NewSet::refused);

/// The same for the readers of the tabulation chain, which find subfile "$" in the work directory.
SetNames tabulation_names(const PathTable& paths, const SetChoice& set);

/// The name of one of the set's data files, which need not be there: a subfile that is to be made.
std::string data_file_name(const PathTable& paths, const SetChoice& set);
std::string tabulation_data_file_name(const PathTable& paths, const SetChoice& set);

/// The set's data files that exist besides the chosen one: the primary file and the subfiles,
/// the tabulation subfile too. All of them refer to the same companions.
std::vector<std::string> other_data_files(const PathTable& paths, const SetChoice& set);

std::string context_file_name(std::string_view name_with_path);

/// The file from which the contexts are to be read: the alternative one if there is one.
std::string contexts_in_use(const PathTable& paths, const SetChoice& set);

}  // namespace faunarc
