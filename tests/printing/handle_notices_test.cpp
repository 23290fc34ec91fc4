// The notice handler: the server's notices go back to it, the main
// program's own messages coming back are freed, and the port is empty.
#include "printing/handle_notices.h"

#include "capture/capture.h"
#include "capture/interception.h"
#include "capture/spool_message.h"
#include "core/memory_pool.h"
#include "core/messages.h"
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

}  // namespace
