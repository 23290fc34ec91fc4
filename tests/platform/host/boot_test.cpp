// Booting and shutting down the machine, again and again in one process.
#include <atomic>

#include "platform/timer.h"
#include "support/booted_platform.h"
#include "support/temp_root.h"

namespace {

// Boots the platform from a temporary root and shuts it down, checking the state on both sides.
// One case repeats this twenty times, using a library, a port, the timer device and a task in each
// round, and expects a second boot or shutdown to be refused. The other follows the manual clock
// through a delay.
TEST(Boot, RepeatsCleanlyWithNothingLeftOver) {
    TempRoot root;
    for (int round = 0; round < 20; ++round) {
        PlatformConfig config;
        config.root = root.Path().c_str();
        config.manualClock = true;
        ASSERT_TRUE(BootPlatform(config)) << round;
        EXPECT_FALSE(BootPlatform(config));  // one machine at a time
        Task* me = IExec->FindTask(nullptr);
        ASSERT_NE(me, nullptr);
        EXPECT_STREQ(me->tc_Node.ln_Name, "host");

        // Leave some of everything behind that shutdown must take down.
        Library* utility = IExec->OpenLibrary("utility.library", 0);
        ASSERT_NE(utility, nullptr);
        MsgPort* port = IExec->CreateMsgPort();
        auto* timer = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(port, sizeof(TimeRequest)));
        ASSERT_EQ(IExec->OpenDevice(TIMERNAME, UNIT_MICROHZ, &timer->tr_node, 0), 0);
        std::atomic<bool> ran{false};
        kernel::TaskStart start;
        start.name = "short-lived";
        // Nothing waits for this task before the shutdown, yet `ran` is expected to be true after
        // it, so ShutdownPlatform must let the body finish. The body also refers to a local of
        // this round.
        start.body = [&] { ran = true; };
        ASSERT_NE(kernel::StartTask(start), nullptr);
        // The device is closed before its request is deleted, and the request goes before its
        // reply port.
        IExec->CloseDevice(&timer->tr_node);
        IExec->DeleteIORequest(&timer->tr_node);
        IExec->DeleteMsgPort(port);
        IExec->CloseLibrary(utility);

        ASSERT_TRUE(ShutdownPlatform()) << round;
        EXPECT_TRUE(ran);
        EXPECT_EQ(SysBase, nullptr);
        EXPECT_EQ(IExec, nullptr);
        EXPECT_FALSE(ShutdownPlatform());
    }
}

TEST(Boot, ManualClockStartsWhereTold) {
    TempRoot root;
    PlatformConfig config;
    config.root = root.Path().c_str();
    config.manualClock = true;
    config.clockStartSeconds = 1000000;
    ASSERT_TRUE(BootPlatform(config));
    EXPECT_TRUE(ClockIsManual());
    EXPECT_EQ(ClockNow().seconds, 1000000u);
    ClockDelay(2500000);  // a delay on the manual clock moves it
    // 1000000 s plus 2500000 microseconds is 1000002 s and 500000 microseconds.
    EXPECT_EQ(ClockNow().seconds, 1000002u);
    EXPECT_EQ(ClockNow().micros, 500000u);
    ASSERT_TRUE(ShutdownPlatform());
}

}  // namespace
