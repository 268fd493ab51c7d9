/*
 * Builds the file names of a set from the path table and the user's choice, and lets a set be
 * opened only if it is whole or may be made anew. The companions come from the data directory
 * whichever data file is chosen; the designator decides only the data file's ending and directory.
 * The functions that give all seven names for a choice check the disk first and may finish a
 * replacement there, while those that give one data file name leave the check to their callers.
 */
#include "fileset/set_names.h"

#include <algorithm>
#include <iterator>

#include "console/errors.h"
#include "console/files.h"
#include "fileset/set_replacement.h"

namespace faunarc {
namespace {

constexpr std::string_view auxiliary_extension = ".AU~";

Directory data_file_directory(const SetChoice& set) {
    return set.is_subfile() ? Directory::subfile : Directory::data;
}

// Differs from data_file_directory only for "$", which counts as a subfile there and would be
// looked for in the subfile directory.
Directory tabulation_directory(const SetChoice& set) {
    return set.designator.starts_with('$') ? Directory::work : data_file_directory(set);
}

// Without a name part the set's files would be hidden ones, such as ".F~~", which no list shows.
SetNames names_with_data_file_in(Directory directory, const PathTable& paths,
                                 const SetChoice& set) {
    if (!has_name_part(set.name)) {
        throw CannotOpen(set_names(paths.file(directory, set.name), set.designator).data,
                         "the set has no name: give it as -1NAME");
    }
    // Only the data file depends on the directory and the designator. For subfile "A" of SITE it
    // ends in "SITE.F~A" in the subfile directory, while "SITE.CT~" and the other companions stay
    // in the data directory.
    SetNames names = set_names(paths.file(Directory::data, set.name));
    names.data = set_names(paths.file(directory, set.name), set.designator).data;
    return names;
}

}  // namespace

// The blanks that lead a name from the path table would stand between every two in the list.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // A name of nothing but blanks gives npos, which the minimum turns into the name's size,
        // so that substr yields an empty text instead of throwing.
        text += (text.empty() ? "" : ", ") +
                name.substr(std::min(name.find_first_not_of(' '), name.size()));
    }
    return text;
}

std::array<std::string, 7> SetNames::all() const {
    return {data, contexts, auxiliary, comments, measurements, butchery, dental_aging};
}

bool SetNames::includes(std::string_view name) const {
    return std::ranges::any_of(all(),
                               [&](const std::string& own) { return same_place(own, name); });
}

// Every companion is the typed name with its extension.
std::string SetNames::primary_data() const {
    // Needs an auxiliary name that ends in the extension: "SITE.AU~" loses four characters and
    // becomes "SITE.F~~". The data member would not do, since it may name a subfile.
    return set_names(auxiliary.substr(0, auxiliary.size() - auxiliary_extension.size())).data;
}

void require_whole_set(const SetNames& names, NewSet new_set) {
    // Has to come before the files are counted, because it can give companions their names and so
    // change which ones are missing.
    finish_replacement(names);
    std::vector<std::string> missing;
    std::ranges::copy_if(names.all(), std::back_inserter(missing),
                         [](const std::string& name) { return !file_exists(name); });
    // With all seven missing there is nothing to lose, so an allowed new set passes. With one to
    // six missing the set is refused even where a new one is allowed.
    if (missing.size() == names.all().size()) {
        if (new_set == NewSet::refused) {
            throw CannotOpen(names.data, "none of the set's files is there");
        }
    } else if (!missing.empty()) {
        throw CannotOpen(joined(missing), missing.size() == 1
                                              ? "the set's other files are there, but not this one"
                                              : "some of the set's files are there, but not these");
    }
}

SetNames set_names(const std::string& typed_name, std::string_view designator) {
    return {.data = typed_name + ".F~" + std::string(designator),
            .contexts = context_file_name(typed_name),
            .auxiliary = typed_name + std::string(auxiliary_extension),
            .comments = typed_name + ".CM~",
            .measurements = typed_name + ".MS~",
            .butchery = typed_name + ".BT~",
            .dental_aging = typed_name + ".AG~"};
}

SetNames set_names(const PathTable& paths, const SetChoice& set, NewSet new_set) {
    SetNames names = names_with_data_file_in(data_file_directory(set), paths, set);
    if (new_set == NewSet::allowed && set.is_subfile() && !file_exists(names.data)) {
        // Data entry may start a subfile: it shares the companions of a whole set, or of a new one.
        SetNames primary = names;
        // Checking with the subfile's own name would always find one file missing. The primary
        // file stands in for it in the check only; the names returned still hold the subfile.
        primary.data = set_names(paths.file(Directory::data, set.name)).data;
        require_whole_set(primary, new_set);
    } else {
        require_whole_set(names, new_set);
    }
    return names;
}

SetNames tabulation_names(const PathTable& paths, const SetChoice& set) {
    SetNames names = names_with_data_file_in(tabulation_directory(set), paths, set);
    require_whole_set(names);
    return names;
}

std::string data_file_name(const PathTable& paths, const SetChoice& set) {
    return names_with_data_file_in(data_file_directory(set), paths, set).data;
}

std::string tabulation_data_file_name(const PathTable& paths, const SetChoice& set) {
    return names_with_data_file_in(tabulation_directory(set), paths, set).data;
}

std::vector<std::string> other_data_files(const PathTable& paths, const SetChoice& set) {
    const std::string chosen = tabulation_data_file_name(paths, set);
    std::vector<std::string> others;
    // Tries every designator there is a place for: "~" for the primary file, "$" in the work
    // directory, then the letters and digits.
    for (const char designator : std::string_view("~$ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const SetChoice other{set.name, std::string{designator}};
        const std::string name = tabulation_data_file_name(paths, other);
        // Compares the files and not just the names, so that the chosen file is left out even when
        // another designator leads to it.
        if (file_exists(name) && !same_file(name, chosen)) {
            others.push_back(name);
        }
    }
    return others;
}

std::string context_file_name(std::string_view name_with_path) {
    return std::string(name_with_path) + ".CT~";
}

std::string contexts_in_use(const PathTable& paths, const SetChoice& set) {
    return context_file_name(
        set.has_alternative_context()
            ? paths.file(Directory::alternative_context, set.alternative_context)
            : paths.file(Directory::data, set.name));
}

}  // namespace faunarc
