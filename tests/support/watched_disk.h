#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/disk.h"
#include "support/bones.h"

namespace faunarc::test {

/// One step by which a program changes what is stored.
struct DiskStep {
    enum Kind { write, sync, write_back, sync_directory, close, rename, remove };

    Kind kind;
    std::string file;  ///< Without its directory; empty for a close or a folder.
    Offset offset = 0;
    Offset length = 0;  ///< Of a write or a write-back.
};

/// The real disk, except that a test hears of each step first and may make it fail, and that it
/// keeps account of what a power cut would leave of one folder, the current one unless it is told
/// otherwise: a file's bytes as of its last sync, under the names that the folder had at its last
/// sync.
class WatchedDisk final : public platform::Disk {
public:
    std::size_t write(const platform::File& file, Offset offset,
                      std::span<const std::byte> bytes) override;
    void sync(const platform::File& file) override;
    void start_write_back(const platform::File& file, Offset offset, Offset length) override;
    void sync_directory(const std::filesystem::path& directory) override;
    void close(int descriptor) override;
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;
    platform::FreeSpace free_space(const std::filesystem::path& directory) override;

    /// Takes all that the folder holds now as on the disk.
    void settle();

    /// What a power cut leaves now, if the disk kept no more than it was made to.
    Folder power_cut() const;

    /// The same, but with the folder's names as they are now, as a disk that wrote its folder
    /// before the files' bytes would leave it.
    Folder names_without_bytes() const;

    /// Tells whether the step succeeds. A folder sync that fails keeps the folder as it was.
    std::function<bool(const DiskStep&)> allows = [](const DiskStep& /*step*/) { return true; };
    bool has_room = true;

    /// The folder that a power cut is worked out for, when not the current one; settle() after
    /// changing it.
    std::filesystem::path folder;

private:
    using Node = std::uint64_t;

    void ask(DiskStep::Kind kind, const std::filesystem::path& path) const;
    std::filesystem::path watched() const;

    /// The file behind a name of the current folder is about to lose that name.
    void unlink(const std::filesystem::path& path);

    const std::string& synced_bytes(Node node) const;

    std::map<std::string, Node> synced_names_;
    std::map<Node, std::string> synced_bytes_;
    Node next_lost_node_ = Node{1} << 63U;
};

}  // namespace faunarc::test
