#include "support/watched_disk.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail() {
    throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
}

// A file is known by its inode, which keeps through renames, as the disk knows it.
std::uint64_t node_of(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::uint64_t node_of(const platform::File& file) {
    struct stat status {};
    return ::fstat(file.descriptor(), &status) == 0 ? status.st_ino : 0;
}

bool in_folder(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    return fs::equivalent(fs::absolute(path).parent_path(), folder, error);
}

/// The regular files of the folder, by name; a link, whether it leads anywhere or not, is none.
std::map<std::string, std::uint64_t> current_names(const fs::path& folder) {
    std::map<std::string, std::uint64_t> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (std::error_code error; entry.is_regular_file(error) && !entry.is_symlink(error)) {
            names[entry.path().filename()] = node_of(entry.path());
        }
    }
    return names;
}

std::string bytes_of(const fs::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Through the descriptor, since the file may have been renamed, or opened only to append.
std::string bytes_of(const platform::File& file) {
    return bytes_of(fs::path("/proc/self/fd") / std::to_string(file.descriptor()));
}

}  // namespace

std::size_t WatchedDisk::write(const platform::File& file, Offset offset,
                               std::span<const std::byte> bytes) {
    if (allows({DiskStep::write, file.path().filename(), offset, std::ssize(bytes)})) {
        return Disk::write(file, offset, bytes);
    }
    // As on a disk that fills up, some of what would make the file longer still arrives.
    if (offset >= file.size() && offset > 0) {
        Disk::write(file, offset, bytes.first(bytes.size() / 2));
    }
    fail();
}

// The real call is left out, since the model keeps account, and a test of the real disk sees it.
void WatchedDisk::sync(const platform::File& file) {
    ask(DiskStep::sync, file.path());
    synced_bytes_[node_of(file)] = bytes_of(file);
}

// A write-back that has begun keeps nothing: what it would give, and whether it fails, shows
// only at the next sync.
void WatchedDisk::start_write_back(const platform::File& file, Offset offset, Offset length) {
    allows({DiskStep::write_back, file.path().filename(), offset, length});
}

void WatchedDisk::sync_directory(const fs::path& directory) {
    ask(DiskStep::sync_directory, "");
    std::error_code error;
    if (fs::equivalent(directory.empty() ? "." : directory, watched(), error)) {
        synced_names_ = current_names(watched());
    }
}

void WatchedDisk::close(int descriptor) {
    Disk::close(descriptor);
    ask(DiskStep::close, "");
}

void WatchedDisk::rename(const fs::path& from, const fs::path& to) {
    ask(DiskStep::rename, to);
    unlink(to);
    Disk::rename(from, to);
}

void WatchedDisk::remove(const fs::path& path) {
    ask(DiskStep::remove, path);
    unlink(path);
    Disk::remove(path);
}

platform::FreeSpace WatchedDisk::free_space(const fs::path& directory) {
    return has_room ? Disk::free_space(directory) : platform::FreeSpace();
}

void WatchedDisk::settle() {
    synced_names_ = current_names(watched());
    synced_bytes_.clear();
    for (const auto& [name, node] : synced_names_) {
        synced_bytes_[node] = bytes_of(watched() / name);
    }
}

Folder WatchedDisk::power_cut() const {
    Folder left;
    for (const auto& [name, node] : synced_names_) {
        left[name] = synced_bytes(node);
    }
    return left;
}

Folder WatchedDisk::names_without_bytes() const {
    Folder left;
    for (const auto& [name, node] : current_names(watched())) {
        left[name] = synced_bytes(node);
    }
    return left;
}

fs::path WatchedDisk::watched() const {
    return folder.empty() ? fs::current_path() : fs::absolute(folder);
}

void WatchedDisk::ask(DiskStep::Kind kind, const fs::path& path) const {
    if (!allows({kind, path.filename()})) {
        fail();
    }
}

// The inode may be given to the next new file, while the synced folder still names it: what the
// disk holds under the old name must stay apart from that file.
void WatchedDisk::unlink(const fs::path& path) {
    const Node node = node_of(path);
    if (node == 0 || !in_folder(path, watched())) {
        return;
    }
    const Node lost = next_lost_node_++;
    bool named = false;
    for (auto& [name, synced_node] : synced_names_) {
        if (synced_node == node) {
            synced_node = lost;
            named = true;
        }
    }
    if (auto bytes = synced_bytes_.extract(node); named && !bytes.empty()) {
        bytes.key() = lost;
        synced_bytes_.insert(std::move(bytes));
    }
}

// A file that was never synced may have reached the disk empty, and no further.
const std::string& WatchedDisk::synced_bytes(Node node) const {
    static const std::string nothing;
    const auto found = synced_bytes_.find(node);
    return found == synced_bytes_.end() ? nothing : found->second;
}

}  // namespace faunarc::test
