#include "fileset/set_names.h"

#include <algorithm>

#include "console/errors.h"
#include "console/files.h"
#include "fileset/set_replacement.h"

namespace faunarc {

bool has_name_part(std::string_view name) {
    name.remove_prefix(std::min(name.find_last_of("/\\:") + 1, name.size()));
    return name.find_first_not_of(' ') != std::string_view::npos;
}

namespace {

constexpr std::string_view auxiliary_extension = ".AU~";

// Without a name part the set's files would be hidden ones, such as ".F~~", which no list shows.
SetNames with_data_file_in(Directory directory, const PathTable& paths, const SetChoice& set) {
    if (!has_name_part(set.name)) {
        throw CannotOpen(set_names(paths.file(directory, set.name), set.designator).data,
                         "the set has no name: give it as -1NAME");
    }
    SetNames names = set_names(paths.file(Directory::data, set.name));
    names.data = set_names(paths.file(directory, set.name), set.designator).data;
    require_companions(names);
    return names;
}

}  // namespace

std::array<std::string, 7> SetNames::all() const {
    return {data, contexts, auxiliary, comments, measurements, butchery, dental_aging};
}

bool SetNames::includes(std::string_view name) const {
    return std::ranges::any_of(all(),
                               [&](const std::string& own) { return same_place(own, name); });
}

// Every companion is the typed name with its extension.
std::string SetNames::primary_data() const {
    return set_names(auxiliary.substr(0, auxiliary.size() - auxiliary_extension.size())).data;
}

void require_companions(const SetNames& names) {
    finish_replacement(names);
    if (!file_exists(names.data)) {
        return;  // A new set, or none: as the program makes of it.
    }
    for (const std::string& companion : names.all()) {
        if (!file_exists(companion)) {
            throw CannotOpen(companion, "the set's data file is there, but not this file");
        }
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

SetNames set_names(const PathTable& paths, const SetChoice& set) {
    return with_data_file_in(set.is_subfile() ? Directory::subfile : Directory::data, paths, set);
}

SetNames tabulation_names(const PathTable& paths, const SetChoice& set) {
    return set.designator.starts_with('$') ? with_data_file_in(Directory::work, paths, set)
                                           : set_names(paths, set);
}

std::vector<std::string> other_data_files(const PathTable& paths, const SetChoice& set) {
    const std::string chosen = tabulation_names(paths, set).data;
    std::vector<std::string> others;
    for (const char designator : std::string_view("~$ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const SetChoice other{set.name, std::string{designator}};
        const std::string name = tabulation_names(paths, other).data;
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
