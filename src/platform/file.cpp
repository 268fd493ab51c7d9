#include "platform/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/system_call.h"

namespace faunarc::platform {
namespace {

// What a replacement replaces: the file that a link leads to, so that the link stays a link.
std::filesystem::path replaced_file(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        if (std::filesystem::path target = std::filesystem::canonical(path, error); !error) {
            return target;
        }
    }
    return path;
}

// Nothing waits at the open: a pipe that nobody writes is no file, and one that nobody reads is
// a printer that is not there.
int open_flags(OpenMode mode) {
    constexpr int always = O_CLOEXEC | O_NOCTTY;
    switch (mode) {
    case OpenMode::read:
        return always | O_RDONLY | O_NONBLOCK;
    case OpenMode::append:
        return always | O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;
    default:
        return always | O_RDWR | O_CREAT | O_NONBLOCK;
    }
}

/// Why a file will not do as it stands: a pipe, a device or a socket where a file is expected;
/// or, where output is appended, a link that leads to a file or a file with other names, since
/// either could be anybody's file, while a device or a pipe is what such a link is for.
class FileKind : public std::error_category {
public:
    enum Fault { not_a_file = 1, link_to_a_file, shared_file };

    const char* name() const noexcept override { return "file kind"; }
    std::string message(int condition) const override {
        switch (condition) {
        case link_to_a_file:
            return "A link to a file, not to a device or a pipe";
        case shared_file:
            return "A file with other names, which would change with it";
        default:
            return "Not a file but a pipe or a device";
        }
    }
};

std::error_code kind_fault(FileKind::Fault fault) {
    static const FileKind kind;
    return {fault, kind};
}

bool is_link(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

struct stat status_of(int descriptor) {
    struct stat status {};
    checked(::fstat(descriptor, &status));
    return status;
}

// This process's holds, by file; each keeps a descriptor of its own, which holds the lock
// whichever of the program's descriptors for the file is closed first.
struct Hold {
    int descriptor;
    FileLock::Sharing sharing;
    int holders;
};

std::map<std::pair<dev_t, ino_t>, Hold>& holds() {
    static std::map<std::pair<dev_t, ino_t>, Hold> all;
    return all;
}

bool try_lock(int descriptor, FileLock::Sharing sharing) {
    return ::flock(descriptor,
                   (sharing == FileLock::Sharing::readers ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
}

// A writer is shut out by readers and writers alike; only a shared lock tells them apart.
[[noreturn]] void refuse(int descriptor, FileLock::Sharing wanted) {
    const bool by_writer =
        wanted == FileLock::Sharing::readers || !try_lock(descriptor, FileLock::Sharing::readers);
    throw FileInUse(by_writer);
}

// A file that the user may not write is kept as it is, whether it would be replaced or written
// where it stands. The system lets root write anything, so for root a file that nobody may write
// is the one sign that it is to be kept.
void refuse_unless_writable(const std::filesystem::path& path, const struct stat& status) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        throw_system_error();
    }
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw std::system_error(std::make_error_code(std::errc::permission_denied));
    }
}

// A set written in place and the printer's running record are the user's to keep, and are refused
// before a byte of them changes. A file that the open makes is the program's own, whatever rights
// the user's mask gives it. The printer may be a link to a device or a pipe, but not to a file,
// which could be anybody's.
int open_where_it_stands(const std::filesystem::path& path, OpenMode mode) {
    const int flags = open_flags(mode);
    if (mode != OpenMode::update && mode != OpenMode::append) {
        return checked(::open(path.c_str(), flags, 0666));
    }
    const int found = ::open(path.c_str(), flags & ~O_CREAT);
    if (found < 0) {
        if (errno != ENOENT) {
            throw_system_error();
        }
        return checked(::open(path.c_str(), flags, 0666));
    }
    try {
        if (const struct stat status = status_of(found); S_ISREG(status.st_mode)) {
            if (mode == OpenMode::append && is_link(path)) {
                throw std::system_error(kind_fault(FileKind::link_to_a_file));
            }
            if (mode == OpenMode::append && status.st_nlink > 1) {
                throw std::system_error(kind_fault(FileKind::shared_file));
            }
            refuse_unless_writable(path, status);
        }
    } catch (...) {
        ::close(found);
        throw;
    }
    return found;
}

// Drafts in one folder are made one at a time, so that another program cannot come between the
// look at a draft's name and the lock on the new draft. A folder that cannot be locked leaves only
// that moment open. Making a draft takes no time, so a folder held for longer is held by a program
// that was stopped, or by some other: the run is refused rather than held for good.
class DraftsLock {
public:
    explicit DraftsLock(const std::filesystem::path& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ < 0) {
            return;
        }
        try {
            wait_for_folder();
        } catch (...) {
            ::close(descriptor_);
            throw;
        }
    }
    DraftsLock(const DraftsLock&) = delete;
    DraftsLock& operator=(const DraftsLock&) = delete;
    ~DraftsLock() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

private:
    // Ctrl-C still ends the wait.
    void wait_for_folder() const {
        constexpr auto patience = std::chrono::seconds(1);
        constexpr auto poll = std::chrono::milliseconds(10);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 &&
               (errno == EWOULDBLOCK || errno == EINTR)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                throw FolderInUse();
            }
            std::this_thread::sleep_for(poll);
            machine().terminal.attend();
        }
    }

    int descriptor_;
};

// Whatever stands at a draft's name goes, never followed: a link, another name of some file, a
// user's file, or a draft that a run stopped dead left. Only a writer's draft at work stays,
// which is a file of one name under a writer's lock; its program is then writing this file.
void clear_draft_name(const std::filesystem::path& draft) {
    struct stat status {};
    if (::lstat(draft.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return;
        }
        throw DraftInTheWay(errno, std::system_category());
    }
    if (S_ISREG(status.st_mode) && status.st_nlink == 1) {
        const int found =
            ::open(draft.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        const bool in_use = found >= 0 && !try_lock(found, FileLock::Sharing::readers);
        if (found >= 0) {
            ::close(found);
        }
        if (in_use) {
            throw FileInUse(true);
        }
    }
    try {
        machine().disk.remove(draft);
    } catch (const std::system_error& error) {
        throw DraftInTheWay(error.code());
    }
}

// The owner and the group as far as the system lets this program give them: only root gives a
// file away, and a user gives only a group of their own.
void take_rights(int draft, const struct stat& replaced) {
    if (::fchown(draft, replaced.st_uid, replaced.st_gid) != 0) {
        if (errno != EPERM) {
            throw_system_error();
        }
        if (::fchown(draft, static_cast<uid_t>(-1), replaced.st_gid) != 0 && errno != EPERM) {
            throw_system_error();
        }
    }
    checked(::fchmod(draft, replaced.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)));
}

}  // namespace

FileInUse::FileInUse(bool by_writer)
    : std::system_error(std::make_error_code(std::errc::device_or_resource_busy)),
      by_writer_(by_writer) {}

FolderInUse::FolderInUse()
    : std::system_error(std::make_error_code(std::errc::device_or_resource_busy)) {}

FileLock::FileLock(int descriptor, Sharing sharing) {
    const struct stat status = status_of(descriptor);
    const std::pair file(status.st_dev, status.st_ino);
    if (const auto held = holds().find(file); held != holds().end()) {
        // A second writer, or a writer of what the program reads, would change it under itself.
        if (sharing == Sharing::one_writer) {
            throw FileInUse(held->second.sharing == Sharing::one_writer);
        }
        ++held->second.holders;
    } else {
        if (!try_lock(descriptor, sharing)) {
            refuse(descriptor, sharing);
        }
        holds().emplace(file, Hold{checked(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0)), sharing, 1});
    }
    file_ = file;
}

FileLock::FileLock(FileLock&& other) noexcept : file_(std::exchange(other.file_, std::nullopt)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    std::swap(file_, other.file_);
    return *this;
}

FileLock::~FileLock() {
    if (!file_) {
        return;
    }
    const auto held = holds().find(*file_);
    if (--held->second.holders == 0) {
        ::close(held->second.descriptor);
        holds().erase(held);
    }
}

File::File(std::string_view name, OpenMode mode) : path_(host_path(name)) {
    try {
        const bool replacing = mode == OpenMode::replace || mode == OpenMode::replace_own;
        const std::optional<struct stat> replaced =
            replacing ? lock_replaced_file(mode) : std::nullopt;
        if (!replaced_path_.empty() || mode == OpenMode::create) {
            make_new(mode, replaced);
        } else {
            descriptor_ = open_where_it_stands(path_, mode);
            prepare(mode);
        }
    } catch (...) {
        abandon();
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        throw;
    }
}

// The new file lies beside the old one, so that the rename stays on one file system. A device or
// a pipe in the place of the user's file takes the output as it comes: it has nothing to lose. A
// name that the program keeps for itself is never followed: only a regular file there is the old
// one, and anything else gives way to the rename. The old file's lock is what turns a second
// writer away.
std::optional<struct stat> File::lock_replaced_file(OpenMode mode) {
    const bool own = mode == OpenMode::replace_own;
    const int old = ::open(path_.c_str(),
                           O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (own ? O_NOFOLLOW : 0));
    if (old < 0 && errno != ENOENT && !(own && errno == ELOOP)) {
        throw_system_error();
    }
    std::optional<struct stat> status;
    if (old >= 0) {
        replaced_descriptor_ = old;
        status = status_of(old);
        if (!S_ISREG(status->st_mode)) {
            ::close(std::exchange(replaced_descriptor_, -1));
            if (!own) {
                return std::nullopt;
            }
            if (S_ISDIR(status->st_mode)) {
                throw std::system_error(std::make_error_code(std::errc::is_a_directory));
            }
            status.reset();
        } else {
            refuse_unless_writable(path_, *status);
            replaced_lock_.emplace(old, FileLock::Sharing::one_writer);
            if (!own) {
                path_ = replaced_file(path_);
            }
        }
    }
    replaced_path_ = path_;
    path_ += "$";
    return status;
}

// A draft or a work file is made new, so that it can be nothing but this program's own file, and
// it is locked before another program could look at its name. A draft has the old file's rights
// before it holds a byte.
void File::make_new(OpenMode mode, const std::optional<struct stat>& replaced) {
    const DraftsLock drafts(path_.parent_path());
    clear_draft_name(path_);
    descriptor_ = checked(
        ::open(path_.c_str(), open_flags(mode) | O_EXCL | O_NOFOLLOW, replaced ? 0600 : 0666));
    prepare(mode);
    if (replaced) {
        take_rights(descriptor_, *replaced);
    }
}

File::File(File&& other) noexcept {
    *this = std::move(other);
}

File& File::operator=(File&& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(replaced_path_, other.replaced_path_);
    std::swap(replaced_descriptor_, other.replaced_descriptor_);
    std::swap(descriptor_, other.descriptor_);
    std::swap(regular_, other.regular_);
    std::swap(sequential_, other.sequential_);
    std::swap(name_on_disk_, other.name_on_disk_);
    std::swap(written_back_, other.written_back_);
    std::swap(lock_, other.lock_);
    std::swap(replaced_lock_, other.replaced_lock_);
    return *this;
}

File::~File() {
    abandon();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// Only a temporary file that this one has locked is its own: another writer's stays.
void File::abandon() noexcept {
    if (!replaced_path_.empty() && lock_) {
        try {
            machine().disk.remove(path_);
        } catch (const std::exception&) {
            // Under its temporary name it harms nobody, and the next replacement clears the name.
        }
    }
    replaced_lock_.reset();
    if (replaced_descriptor_ >= 0) {
        ::close(std::exchange(replaced_descriptor_, -1));
    }
}

void File::prepare(OpenMode mode) {
    const struct stat status = status_of(descriptor_);
    if (S_ISDIR(status.st_mode)) {
        throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    }
    regular_ = S_ISREG(status.st_mode);
    // Only the printer, which is appended to, may be a device or a pipe.
    if (!regular_ && mode != OpenMode::append) {
        throw std::system_error(kind_fault(FileKind::not_a_file));
    }
    sequential_ = !regular_ || mode == OpenMode::append;
    if (regular_) {
        lock_.emplace(descriptor_, mode == OpenMode::read ? FileLock::Sharing::readers
                                                          : FileLock::Sharing::one_writer);
    }
    if (mode == OpenMode::read) {
        return;
    }
    checked(::fcntl(descriptor_, F_SETFL, open_flags(mode) & ~O_NONBLOCK));
    // A temporary name need not last: the rename that replaces it is synced.
    name_on_disk_ = !regular_ || status.st_size != 0 || !replaced_path_.empty();
}

Offset File::size() const {
    return status_of(descriptor_).st_size;
}

std::size_t File::read(Offset offset, std::span<std::byte> buffer) const {
    std::span<std::byte> rest = buffer;
    while (!rest.empty()) {
        const ssize_t count = sequential_ ? ::read(descriptor_, rest.data(), rest.size())
                                          : ::pread(descriptor_, rest.data(), rest.size(), offset);
        if (count == 0) {
            break;
        }
        if (count < 0 && errno == EINTR) {
            machine().terminal.attend();
            continue;
        }
        rest = rest.subspan(checked(count));
        offset += count;
    }
    return buffer.size() - rest.size();
}

void File::write(Offset offset, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const std::size_t count = machine().disk.write(*this, offset, bytes);
        bytes = bytes.subspan(count);
        offset += static_cast<Offset>(count);
        if (!bytes.empty() && !regular_) {
            machine().terminal.attend();  // A stalled printer must not keep Ctrl-C waiting.
        }
    }
    if (!replaced_path_.empty()) {
        start_write_back(offset);
    }
}

// The disk begins on each stretch as soon as it is written, so that the sync before the rename
// waits for the last stretch alone, not for all of a long listing or a new set.
void File::start_write_back(Offset written_to) {
    constexpr Offset stretch = Offset{4} << 20;
    if (written_to - written_back_ >= stretch) {
        machine().disk.start_write_back(*this, written_back_, written_to - written_back_);
        written_back_ = written_to;
    }
}

void File::sync() {
    if (regular_) {
        machine().disk.sync(*this);
    }
    if (!std::exchange(name_on_disk_, true)) {
        machine().disk.sync_directory(path_.parent_path());
    }
}

// The copy is made as a draft is, beside what the name leads to, and is locked as the file was,
// which stays locked against others until the copy takes its place.
void File::unshare() {
    const struct stat shared = status_of(descriptor_);
    if (!replaced_path_.empty() || !regular_ || shared.st_nlink <= 1) {
        return;
    }
    const std::filesystem::path target = replaced_file(path_);
    std::filesystem::path draft = target;
    draft += "$";
    int copy = -1;
    {
        const DraftsLock drafts(draft.parent_path());
        clear_draft_name(draft);
        copy = checked(
            ::open(draft.c_str(), open_flags(OpenMode::replace) | O_EXCL | O_NOFOLLOW, 0600));
    }
    // From here on this is a replacement like any other: should the copy fail, the draft goes
    // and the file stays as it was.
    replaced_descriptor_ = std::exchange(descriptor_, copy);
    replaced_lock_ = std::exchange(lock_, std::nullopt);
    replaced_path_ = target;
    path_ = draft;
    written_back_ = 0;
    lock_.emplace(descriptor_, FileLock::Sharing::one_writer);
    take_rights(descriptor_, shared);
    checked(::fcntl(descriptor_, F_SETFL, open_flags(OpenMode::replace) & ~O_NONBLOCK));
    copy_from_replaced();
}

void File::copy_from_replaced() {
    std::vector<std::byte> block(std::size_t{1} << 20);
    for (Offset offset = 0;;) {
        const ssize_t count = ::pread(replaced_descriptor_, block.data(), block.size(), offset);
        if (count < 0 && errno == EINTR) {
            machine().terminal.attend();
            continue;
        }
        if (checked(count) == 0) {
            return;
        }
        write(offset, std::span(block).first(static_cast<std::size_t>(count)));
        offset += count;
    }
}

// The new file is whole on the disk before it takes the name, and the name is on the disk before
// anything that relies on it follows.
void File::take_name() {
    if (replaced_path_.empty()) {
        return;
    }
    machine().disk.sync(*this);
    machine().disk.rename(path_, replaced_path_);
    path_ = std::exchange(replaced_path_, {});
    replaced_lock_.reset();
    if (replaced_descriptor_ >= 0) {
        ::close(std::exchange(replaced_descriptor_, -1));
    }
    machine().disk.sync_directory(path_.parent_path());
}

void File::close() {
    take_name();
    if (descriptor_ >= 0) {
        machine().disk.close(std::exchange(descriptor_, -1));
    }
    lock_.reset();
}

void File::leave_draft() noexcept {
    replaced_path_.clear();
    abandon();
}

std::filesystem::path replacement_target(std::string_view name) {
    return replaced_file(host_path(name));
}

// Where the replacement put it: beside the file that a link leads to, as long as there is one. A
// backup made of hard links gives it a second name, which changes nothing about what it holds.
std::optional<std::filesystem::path> left_draft(std::string_view name) {
    const std::filesystem::path target = replacement_target(name);
    const std::filesystem::path path =
        spelt_in(target.parent_path(), target.filename().string() + "$");
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace faunarc::platform
