// The root's lock: a booted machine holds it until it shuts down, and a
// machine whose root another holds does not boot.
#include "machine/root.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/host.h"
#include "support/temp_root.h"

namespace {

TEST(Root, AMachineHoldsItsRootFromBootToShutdown) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    PlatformConfig config;
    config.root = root.Path().c_str();
    config.manualClock = true;
    ASSERT_TRUE(BootPlatform(config));
    int other = open((root.Path() / "spoolsteward.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(ShutdownPlatform());
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

TEST(Root, AMachineDoesNotBootOnARootAnotherHolds) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    int holder = open((root.Path() / "spoolsteward.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    PlatformConfig config;
    config.root = root.Path().c_str();
    config.manualClock = true;
    EXPECT_FALSE(BootPlatform(config));
    EXPECT_EQ(host::HeldRoot(), root.Path().string());                 // the host entry hands its start over to it
    EXPECT_FALSE(std::filesystem::exists(root.Path() / "host.conf"));  // nothing in it was touched

    close(holder);  // as when the other machine's process ends
    ASSERT_TRUE(BootPlatform(config));
    EXPECT_EQ(host::HeldRoot(), "");
    EXPECT_TRUE(ShutdownPlatform());
}

}  // namespace
