#include "platform/disk.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <thread>
#include <tuple>

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using RealDisk = Sandbox;

constexpr sock_filter jump_if_call(long call, std::uint8_t ahead) {
    return {BPF_JMP | BPF_JEQ | BPF_K, ahead, 0, static_cast<std::uint32_t>(call)};
}

constexpr sock_filter answer(std::uint32_t verdict) {
    return {BPF_RET | BPF_K, 0, 0, verdict};
}

// From here on the system answers every sync that this thread asks for with EIO, so that a sync
// shows by its failure; a write-back hint is no sync, and still goes through. The filter goes with
// the thread.
void refuse_syncs_in_this_thread() {
    std::array program{
        sock_filter{BPF_LD | BPF_W | BPF_ABS, 0, 0, offsetof(seccomp_data, nr)},
        jump_if_call(SYS_fsync, 2),
        jump_if_call(SYS_fdatasync, 1),
        answer(SECCOMP_RET_ALLOW),
        answer(SECCOMP_RET_ERRNO | EIO),
    };
    const sock_fprog filter{.len = program.size(), .filter = program.data()};
    ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    ASSERT_EQ(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter), 0);
}

bool refused(const std::function<void()>& sync) {
    try {
        sync();
    } catch (const std::system_error& error) {
        return error.code() == std::errc::io_error;
    }
    return false;
}

// Every kind of file that the programs sync, and the folder that names them, reaches the system's
// sync: the watched disk of the other tests keeps account instead of asking.
TEST_F(RealDisk, AsksTheSystemToSyncEveryKindOfFileAndTheFolder) {
    write_files({{"kept", "bytes"}, {"old", "years of work"}});
    platform::Disk real;
    EXPECT_TRUE(finished(run([&] {
        std::thread([&] {
            refuse_syncs_in_this_thread();
            for (const auto& [name, mode, kind] :
                 {std::tuple("kept", OpenMode::update, "a file opened for update"),
                  {"new", OpenMode::update, "a new file"},
                  {"old", OpenMode::replace, "a replacement"},
                  {"fresh", OpenMode::replace, "a replacement of no file"},
                  {"kept", OpenMode::append, "a file appended to"},
                  {"prn", OpenMode::append, "a new printer"}}) {
                const platform::File file(name, mode);
                EXPECT_TRUE(refused([&] { real.sync(file); })) << kind;
            }
            EXPECT_TRUE(refused([&] { real.sync_directory("."); })) << "the folder";
        }).join();
    })));
    EXPECT_THROW(real.sync_directory("missing"), std::system_error);
}

}  // namespace
}  // namespace faunarc::test
