#include "platform/file.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

namespace fs = std::filesystem;

using HostFiles = Sandbox;

constexpr uid_t other_user = 4242;

/// Whether the file opens in the mode, or is refused as one that may not be written.
bool opens(const std::string& name, OpenMode mode) {
    try {
        platform::File(name, mode).close();
        return true;
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::permission_denied) << name;
        return false;
    }
}

/// The same, asked in a thread that runs as another user than root, or as this user when it is not
/// root: the system keeps the user by thread.
bool opens_as_another_user(const std::string& name, OpenMode mode) {
    bool opened = false;
    std::thread([&] {
        if (::geteuid() == 0) {
            ASSERT_EQ(::syscall(SYS_setgroups, 0, nullptr), 0);
            ASSERT_EQ(::syscall(SYS_setresgid, other_user, other_user, other_user), 0);
            ASSERT_EQ(::syscall(SYS_setresuid, other_user, other_user, other_user), 0);
        }
        opened = opens(name, mode);
    }).join();
    return opened;
}

// A file that is to stay as it is, by its rights, is not written where it stands: not by a user
// who may not write it, nor by root, whom the system lets write anything, when nobody may. One
// that the opening makes is the program's own, whatever rights the user's mask gives it.
TEST_F(HostFiles, AFileThatMayNotBeWrittenIsRefusedForUpdateAndAppend) {
    constexpr auto all_read =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    write_files({{"kept", "years of work"}, {"owned", "years of work"}, {"shared", "notes"}});
    fs::permissions("kept", all_read);
    fs::permissions("owned", all_read | fs::perms::owner_write);
    fs::permissions("shared", fs::perms::all);
    EXPECT_TRUE(finished(run([] {
        for (const OpenMode mode : {OpenMode::update, OpenMode::append}) {
            const std::string trace = mode == OpenMode::update ? "update" : "append";
            EXPECT_FALSE(opens("kept", mode)) << trace;
            EXPECT_FALSE(opens_as_another_user("kept", mode)) << trace;
            EXPECT_TRUE(opens("owned", mode)) << trace;
            if (::geteuid() == 0) {
                EXPECT_FALSE(opens_as_another_user("owned", mode)) << trace;
            }
            EXPECT_TRUE(opens_as_another_user("shared", mode)) << trace;
        }
        const mode_t mask = ::umask(0222);
        EXPECT_TRUE(opens("new", OpenMode::update));
        EXPECT_TRUE(opens("new printer", OpenMode::append));
        ::umask(mask);
    })));
    EXPECT_EQ(read_file("kept"), "years of work");
    EXPECT_EQ(read_file("owned"), "years of work");
}

}  // namespace
}  // namespace faunarc::test
