#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace faunarc::platform {

/// Where a file name as the programs build it lies on the host. Both kinds of slash separate;
/// leading blanks are skipped; a name that begins with "/" is absolute, while a drive or a
/// leading backslash stands for the current directory. Each component is found whatever its case,
/// an exact match first, and keeps its spelling when there is none.
std::filesystem::path host_path(std::string_view name);

/// The file of that name in the directory as host_path() finds each component: the exact
/// spelling, otherwise the lowest of those that differ from it only in case, otherwise as given.
std::filesystem::path spelt_in(const std::filesystem::path& directory,
                               const std::string& component);

/// Whether the name is a link, wherever it leads.
bool is_link(std::string_view name);

/// Whether the name is a file that has other names too: hard links.
bool has_other_names(std::string_view name);

/// Whether the name begins, after its leading blanks, with "/": it then takes no directory.
bool is_absolute(std::string_view name);

/// Whether a typed name has a part after its drive and folders that can name a file: one that is
/// missing, blank or begins with a dot would, with its extension appended, make a hidden file
/// such as "OUT/.DAT", which no list shows.
bool has_name_part(std::string_view name);

/// Whether both names lead to one existing file, by whatever paths or links.
bool same_file(std::string_view one_name, std::string_view other_name);

/// The same, or both lead to one place where there is no file yet.
bool same_place(std::string_view one_name, std::string_view other_name);

/// Whether anything bears the name: a file, or a link, even one that leads nowhere. Only a name
/// that is not there at all is a missing file.
bool file_exists(std::string_view name);

/// Whether the name is a link that leads to no file: to one that is gone, or round in a loop.
bool is_broken_link(std::string_view name);

/// The length of the named file, 0 when there is none.
std::int64_t file_size(std::string_view name);

}  // namespace faunarc::platform
