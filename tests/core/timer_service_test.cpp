// The timer service on the manual clock: restarts, stops, and that each
// run replies once.
#include "core/timer_service.h"

#include <vector>

#include "core/memory_pool.h"
#include "platform/host.h"
#include "support/booted_platform.h"

namespace {

class TimerService : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(CreateMemoryPool());
        ASSERT_TRUE(OpenTimer());
    }
    void TearDown() override {
        CloseTimer();
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }

    // The requests whose replies wait at the port, taking them.
    std::vector<LONG> Replies() {
        std::vector<LONG> ids;
        while (Message* message = IExec->GetMsg(timerPort)) {
            for (LONG i = 0; i < TIMER_COUNT; ++i) {
                if (message == &timerRequests[i]->tr_node.io_Message) ids.push_back(i);
            }
        }
        return ids;
    }
};

TEST_F(TimerService, OpensThreeRequestsOnOnePort) {
    EXPECT_NE(timerSignal, 0u);
    EXPECT_EQ(timerSignal, 1UL << timerPort->mp_SigBit);
    for (TimeRequest* request : timerRequests) {
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->tr_node.io_Message.mn_ReplyPort, timerPort);
        EXPECT_EQ(request->tr_node.io_Device, timerRequests[0]->tr_node.io_Device);
    }
}

TEST_F(TimerService, StartingTwiceGivesOneReplyAtTheSecondTime) {
    StartTimer(TIMER_INDEX, 30);
    AdvanceClock(10, 0);
    StartTimer(TIMER_INDEX, 5);  // now due at 15
    AdvanceClock(4, 999999);
    EXPECT_TRUE(Replies().empty());
    AdvanceClock(0, 1);
    EXPECT_EQ(Replies(), (std::vector<LONG>{TIMER_INDEX}));
    AdvanceClock(60, 0);  // the first run's 30 seconds pass too: nothing more
    EXPECT_TRUE(Replies().empty());
}

TEST_F(TimerService, RestartingADoneRequestDropsItsQueuedReply) {
    StartTimer(TIMER_DELAY, 1);
    AdvanceClock(1, 0);  // replied, still queued
    StartTimer(TIMER_DELAY, 3);
    EXPECT_TRUE(Replies().empty());
    AdvanceClock(3, 0);
    EXPECT_EQ(Replies(), (std::vector<LONG>{TIMER_DELAY}));
    EXPECT_EQ(timerRequests[TIMER_DELAY]->tr_node.io_Error, 0);
}

TEST_F(TimerService, StopLeavesNoReplyAndRequestsRunApart) {
    StartTimer(TIMER_SCHEDULE, 2);
    StartTimer(TIMER_DELAY, 1);
    StartTimer(TIMER_INDEX, 1);
    StopTimer(TIMER_SCHEDULE);  // running
    AdvanceClock(1, 0);
    StopTimer(TIMER_INDEX);  // done, reply queued
    StopTimer(TIMER_INDEX);  // idle: nothing to do
    AdvanceClock(5, 0);
    EXPECT_EQ(Replies(), (std::vector<LONG>{TIMER_DELAY}));
}

TEST_F(TimerService, ClosesWithRequestsRunning) {
    StartTimer(TIMER_DELAY, 100);
    StartTimer(TIMER_SCHEDULE, 100);
    CloseTimer();
    EXPECT_EQ(timerPort, nullptr);
    EXPECT_EQ(timerSignal, 0u);
    CloseTimer();  // taking it down twice is harmless
}

TEST_F(TimerService, CloseTakesDownAFailedOpen) {
    CloseTimer();
    FailNextAllocations(1);  // no port
    EXPECT_FALSE(OpenTimer());
    CloseTimer();
    EXPECT_EQ(timerPort, nullptr);
}

}  // namespace
