#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/stream.h"
#include "platform/paths.h"

namespace faunarc {

using platform::file_exists;
using platform::file_size;
using platform::has_name_part;
using platform::has_other_names;
using platform::is_absolute;
using platform::is_link;
using platform::same_file;
using platform::same_place;

/// The name of a file in a directory, unless the name is absolute.
std::string in_directory(std::string_view directory, std::string_view file_name);

/// Copies from one stream's position to its end.
void copy_stream(Stream& in, Stream& out);

/// Copies a file byte for byte, or ends the program. The copy appears whole or not at all.
void copy_file(const std::string& source_name, const std::string& destination_name);

/// Deletes a file, if it is there, or ends the program.
void remove_file(const std::string& name);

/// The same, and returns only once the removal is on the disk.
void remove_file_for_good(const std::string& name);

using platform::left_draft;
using platform::replacement_target;

/// Puts the draft that a replacement left for the named file in that file's place, and returns
/// once the new name is on the disk. Ends the program if that fails.
void put_draft_in_place(const std::string& name);

/// Deletes a file that nobody will read again, so that it does no harm if it has to stay.
void discard_file(const std::string& name) noexcept;

/// A file for the time of one job, removed however that ends.
class WorkFile {
public:
    explicit WorkFile(std::string name);
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    ~WorkFile() { discard_file(name_); }

    Stream& stream() { return stream_; }

private:
    std::string name_;
    Stream stream_;
};

/// Forgets what was known of the disk, which may have been changed: no file counts as cached.
void reset_disk();

/// The room on the file system that holds the directory; 0 when there is no such directory.
std::uint64_t disk_free_clusters(std::string_view directory);
std::uint64_t disk_free_bytes(std::string_view directory);

}  // namespace faunarc
