#pragma once

#include <functional>
#include <string>

#include "platform/disk.h"

namespace faunarc::test {

/// One step by which a program changes what is stored.
struct DiskStep {
    enum Kind { write, make_empty, sync, close, rename, remove };

    Kind kind;
    std::string file;  ///< Without its directory; empty for a close.
    Offset offset = 0;
};

/// The real disk, except that a test hears of each step first and may make it fail. Syncing is
/// only reported.
class WatchedDisk final : public platform::Disk {
public:
    std::size_t write(const platform::File& file, Offset offset,
                      std::span<const std::byte> bytes) override;
    void make_empty(const platform::File& file) override;
    void sync(const platform::File& file) override;
    void close(int descriptor) override;
    void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;
    platform::FreeSpace free_space(const std::filesystem::path& directory) override;

    /// Tells whether the step succeeds.
    std::function<bool(const DiskStep&)> allows = [](const DiskStep& /*step*/) { return true; };
    bool has_room = true;

private:
    void ask(DiskStep::Kind kind, const std::filesystem::path& path) const;
};

}  // namespace faunarc::test
