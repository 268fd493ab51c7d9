/*
 * Turns names with either slash, a drive or differing letter case into host paths, and answers
 * questions about the files they lead to. host_path() walks a name component by component and lets
 * spelt_in() match each one in the directory reached so far. The queries on files resolve their
 * names through it on every call, so nothing is cached between them. File system failures land in
 * error codes instead of exceptions.
 */
#include "platform/paths.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace faunarc::platform {
namespace {

namespace fs = std::filesystem;

bool begins_with_drive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           std::isalpha(static_cast<unsigned char>(name[0])) != 0;
}

}  // namespace

// Of several spellings the lowest wins, so that the choice does not depend on directory order.
fs::path spelt_in(const fs::path& directory, const std::string& component) {
    std::error_code error;
    // symlink_status() does not follow a link, so one that leads nowhere still counts as an exact
    // match.
    if (fs::exists(fs::symlink_status(directory / component, error))) {
        return directory / component;
    }
    std::optional<fs::path> match;
    // A directory that cannot be opened gives the end iterator at once, and the component is then
    // kept as given.
    for (fs::directory_iterator file(directory, error), end; file != end; file.increment(error)) {
        if (::strcasecmp(file->path().filename().c_str(), component.c_str()) == 0) {
            match = match ? std::min(*match, file->path()) : file->path();
        }
    }
    return match.value_or(directory / component);
}

bool is_absolute(std::string_view name) {
    return name.substr(std::min(name.find_first_not_of(' '), name.size())).starts_with('/');
}

bool has_name_part(std::string_view name) {
    // Without a separator, npos + 1 wraps to 0 and the whole name stays; "A:OUT/.DAT" leaves
    // ".DAT", which is refused.
    name.remove_prefix(std::min(name.find_last_of("/\\:") + 1, name.size()));
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    return !name.empty() && !name.starts_with('.');
}

fs::path host_path(std::string_view name) {
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    fs::path path = is_absolute(name) ? "/" : ".";
    // The starting point is already chosen, so the slash in "C:/OUT" does not lead to the root:
    // the walk starts at ".".
    if (begins_with_drive(name)) {
        name.remove_prefix(2);
    }
    while (!name.empty()) {
        const std::string_view component = name.substr(0, name.find_first_of("/\\"));
        if (!component.empty()) {
            path = spelt_in(path, std::string(component));
        }
        // The last component has no separator after it, so the step is capped at what remains.
        name.remove_prefix(std::min(component.size() + 1, name.size()));
    }
    return path;
}

bool same_file(std::string_view one_name, std::string_view other_name) {
    std::error_code error;
    return fs::equivalent(host_path(one_name), host_path(other_name), error);
}

// A file that a run is still to write is not there yet, but its name is already taken.
bool same_place(std::string_view one_name, std::string_view other_name) {
    const fs::path one = host_path(one_name);
    const fs::path other = host_path(other_name);
    std::error_code error;
    if (fs::exists(one, error) || fs::exists(other, error)) {
        return fs::equivalent(one, other, error);
    }
    // Resolves the part that exists and tidies the rest by text alone, so "./NEW" and "NEW"
    // compare equal before either is written.
    return fs::weakly_canonical(one, error) == fs::weakly_canonical(other, error) && !error;
}

bool file_exists(std::string_view name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(host_path(name), error));
}

bool is_link(std::string_view name) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(host_path(name), error));
}

bool has_other_names(std::string_view name) {
    std::error_code error;
    const fs::path path = host_path(name);
    return fs::is_regular_file(fs::symlink_status(path, error)) &&
           fs::hard_link_count(path, error) > 1 && !error;
}

bool is_broken_link(std::string_view name) {
    const fs::path path = host_path(name);
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(fs::status(path, error));
}

std::int64_t file_size(std::string_view name) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(host_path(name), error);
    // On failure the size is the largest unsigned value, so the error decides and not the number.
    return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace faunarc::platform
