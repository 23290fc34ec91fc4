// The timer handler: the index is saved 30 seconds after the last change.
#include "printing/handle_timers.h"

#include "core/timer_service.h"
#include "support/job_store_fixture.h"

namespace {

class HandleTimersTest : public JobStoreTest {
protected:
    void SetUp() override {
        JobStoreTest::SetUp();
        ASSERT_TRUE(OpenTimer());
    }
    void TearDown() override {
        CloseTimer();
        JobStoreTest::TearDown();
    }
};

TEST_F(HandleTimersTest, TheIndexIsSavedThirtySecondsAfterTheLastChange) {
    AddJob("sw000a", 10);
    ScheduleIndexSave();
    AdvanceClock(20, 0);
    ScheduleIndexSave();  // another change: the 30 seconds start again
    AdvanceClock(29, 0);
    HandleTimers();
    EXPECT_FALSE(HostExists(INDEX_FILE_NAME));
    AdvanceClock(1, 0);
    EXPECT_NE(IExec->SetSignal(0, 0) & timerSignal, 0u);
    HandleTimers();
    EXPECT_EQ(ReadHostFile(INDEX_FILE_NAME).find("\"sw000a\" SIZE 10"), strlen(INDEX_HEADER));
    EXPECT_EQ(IExec->GetMsg(timerPort), nullptr);  // the port is empty
}

}  // namespace
