// The notice handler: the server's notices go back to it, the main
// program's own messages coming back are freed, and the port is empty.
#include "printing/handle_notices.h"

#include <cstring>

#include "capture/capture.h"
#include "capture/interception.h"
#include "capture/spool_message.h"
#include "core/memory_pool.h"
#include "core/messages.h"
#include "jobs/job.h"
#include "printing/print_engine.h"
#include "support/booted_platform.h"

namespace {

class HandleNoticesTest : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(CreateMemoryPool());
        notifyPort = IExec->CreateMsgPort();
        serverPort_ = IExec->CreateMsgPort();
        ASSERT_TRUE(notifyPort && serverPort_);
    }
    void TearDown() override {
        IExec->DeleteMsgPort(notifyPort);
        notifyPort = nullptr;
        IExec->DeleteMsgPort(serverPort_);
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }
    MsgPort* serverPort_ = nullptr;
};

TEST_F(HandleNoticesTest, RepliesNoticesAndFreesReturningMessages) {
    Message* notices[2];
    for (Message*& notice : notices) {
        notice = CreateMessage(serverPort_, sizeof(SpoolMessage));
        ASSERT_NE(notice, nullptr);
        IExec->PutMsg(notifyPort, notice);
    }
    // A message of the main program's that the server has replied.
    Message* own = CreateMessage(notifyPort, sizeof(SpoolMessage));
    ASSERT_NE(own, nullptr);
    IExec->PutMsg(serverPort_, own);
    IExec->ReplyMsg(IExec->GetMsg(serverPort_));

    HandleNotices();
    EXPECT_TRUE(IsListEmpty(&notifyPort->mp_MsgList));
    for (Message* notice : notices) {
        EXPECT_EQ(IExec->GetMsg(serverPort_), notice);
        EXPECT_EQ(notice->mn_Node.ln_Type, NT_REPLYMSG);
        FreeMemory(notice);
    }
    EXPECT_EQ(IExec->GetMsg(serverPort_), nullptr);
}

// Progress notices that stand together each count, and the status shows
// the last of them; a notice handled alone shows at once.
TEST_F(HandleNoticesTest, ProgressStandingTogetherShowsTheLastCount) {
    Job job{};
    std::strcpy(job.fileName, "sw000Report");
    job.size = 400;
    job.copyNumber = job.printCount = 1;
    currentJob = &job;
    printing = 1;
    statusLevel = 0;
    auto progress = [&](ULONG count) {
        auto* notice = reinterpret_cast<SpoolMessage*>(CreateMessage(serverPort_, sizeof(SpoolMessage)));
        EXPECT_NE(notice, nullptr);
        notice->command = SPM_PROGRESS;
        notice->count = count;
        return &notice->message;
    };
    for (ULONG count : {100u, 200u, 300u}) IExec->PutMsg(notifyPort, progress(count));
    HandleNotices();
    EXPECT_EQ(progressBytes, 300u);
    EXPECT_EQ(statusLevel, 300u);
    EXPECT_STREQ(statusText, "Report (1/1) ... 75%");
    HandleNotice(progress(400));
    EXPECT_EQ(statusLevel, 400u);
    while (Message* notice = IExec->GetMsg(serverPort_)) FreeMemory(notice);
    currentJob = nullptr;
    printing = 0;
}

}  // namespace
