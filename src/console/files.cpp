/*
 * Wraps the machine's disk calls for the rest of the program, turning names into host paths on the
 * way. A failed removal or rename becomes a FileError under the name that the caller gave, while a
 * failed question about free space just counts as no room. Removals and renames that must last are
 * followed by a sync of the directory.
 */
#include "console/files.h"

#include <system_error>
#include <utility>
#include <vector>

#include "console/cached_file.h"
#include "console/errors.h"
#include "platform/machine.h"

namespace faunarc {
namespace {

using platform::host_path;
using platform::machine;

platform::FreeSpace free_space(std::string_view directory) {
    try {
        return machine().disk.free_space(host_path(directory));
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

std::string in_directory(std::string_view directory, std::string_view file_name) {
    if (is_absolute(file_name)) {
        return std::string(file_name);
    }
    return std::string(directory).append("\\").append(file_name);
}

void copy_stream(Stream& in, Stream& out) {
    std::vector<std::byte> block(65536);
    // A read of 0 bytes ends the loop, and a short block is written at its own length, so no stale
    // bytes of the previous block follow it.
    while (const std::size_t count = in.read(block)) {
        out.write(Bytes(block).first(count));
    }
}

void copy_file(const std::string& source_name, const std::string& destination_name) {
    Stream source = open_or_exit(source_name, OpenMode::read);
    Stream copy = open_or_exit(destination_name, OpenMode::replace);
    copy_stream(source, copy);
    copy.close();
}

void remove_file(const std::string& name) {
    try {
        machine().disk.remove(host_path(name));
    } catch (const std::system_error& error) {
        throw FileError(name, error.code().message());
    }
}

void remove_file_for_good(const std::string& name) {
    if (!file_exists(name)) {
        return;
    }
    remove_file(name);
    try {
        // A removal changes the directory and not the file, so it is the parent that has to be
        // synced.
        machine().disk.sync_directory(host_path(name).parent_path());
    } catch (const std::system_error& error) {
        throw FileError(name, error.code().message());
    }
}

void put_draft_in_place(const std::string& name) {
    try {
        // Without a draft nothing is touched, so a second call after a success does no harm. The
        // sync follows the rename, since it is the new name that must reach the disk.
        if (const std::optional<std::filesystem::path> draft = left_draft(name)) {
            machine().disk.rename(*draft, replacement_target(name));
            machine().disk.sync_directory(draft->parent_path());
        }
    } catch (const std::system_error& error) {
        throw FileError(name, error.code().message());
    }
}

void discard_file(const std::string& name) noexcept {
    // WorkFile's destructor calls this, perhaps while another exception is under way, so nothing
    // may escape; one that did would end the process through std::terminate.
    try {
        remove_file(name);
    } catch (const std::exception&) {
        // The next job that needs the name empties the file.
    }
}

// The stream opens under name_, as the parameter has been moved from by then; this relies on name_
// being declared first. If the opening throws, the destructor does not run and nothing is removed.
WorkFile::WorkFile(std::string name)
    : name_(std::move(name)), stream_(open_or_exit(name_, OpenMode::create)) {}

void reset_disk() {
    cached_init();
}

std::uint64_t disk_free_clusters(std::string_view directory) {
    return free_space(directory).clusters;
}

std::uint64_t disk_free_bytes(std::string_view directory) {
    const platform::FreeSpace space = free_space(directory);
    return space.clusters * space.cluster_size;
}

}  // namespace faunarc
