#include "platform/disk.h"

#include "support/sandbox.h"

namespace faunarc::test {
namespace {

using RealDisk = Sandbox;

// A device that keeps nothing refuses a sync: only a sync that reaches the system can fail there.
TEST_F(RealDisk, AsksTheSystemToSync) {
    platform::Disk real;
    write_file("kept", "bytes");
    EXPECT_NO_THROW(real.sync(platform::File("kept", OpenMode::update)));
    EXPECT_THROW(real.sync(platform::File("/dev/null", OpenMode::read)), std::system_error);
}

}  // namespace
}  // namespace faunarc::test
