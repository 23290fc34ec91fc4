// Forbid and Permit: no other task changes exec structures while a task
// holds the kernel; Wait breaks a Forbid and restores it on waking; a task
// that ends under Forbid lets go, and is gone before any other task runs.
#include <atomic>
#include <thread>

#include "exec/kernel.h"
#include "support/booted_platform.h"

namespace {

class ForbidPermit : public BootedPlatform {
protected:
    // Starts a task that puts `message` to `port`; returns once the task is
    // about to call PutMsg. `put_` turns true when PutMsg has returned.
    void StartSender(MsgPort* port, Message* message) {
        std::atomic<bool> aboutToPut{false};
        sender_ = Start("sender", [&aboutToPut, this, port, message] {
            aboutToPut = true;
            IExec->PutMsg(port, message);
            put_ = true;
        });
        ASSERT_NE(sender_, nullptr);
        while (!aboutToPut) std::this_thread::yield();
    }

    // Until the sender sleeps at the kernel lock inside PutMsg (it is not
    // merely slow to get there) or, with a Forbid that keeps nobody out,
    // has put the message.
    void WaitUntilTheSenderSleepsAtTheLock() {
        while (!kernel::SleepsAtKernelLock(sender_) && !put_) std::this_thread::yield();
    }

    std::atomic<bool> put_{false};
    Task* sender_ = nullptr;
};

// While the test holds Forbid, a sender's PutMsg cannot land: the port stays
// empty however long the sender has, and the message is there after Permit.
TEST_F(ForbidPermit, KeepsOtherTasksPutMsgOut) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    Message message{};

    IExec->Forbid();
    StartSender(port, &message);
    WaitUntilTheSenderSleepsAtTheLock();
    EXPECT_FALSE(put_);
    EXPECT_TRUE(IsListEmpty(&port->mp_MsgList));
    IExec->Permit();

    EXPECT_EQ(IExec->WaitPort(port), &message);
    while (IExec->FindTask("sender")) ClockDelay(1000);
    EXPECT_TRUE(put_);
    IExec->GetMsg(port);
    IExec->DeleteMsgPort(port);
}

// Wait inside Forbid lets the signaller run; after waking, the Forbid holds
// again, so a third task's PutMsg waits until Permit.
TEST_F(ForbidPermit, WaitBreaksAndRestoresIt) {
    Task* me = IExec->FindTask(nullptr);
    MsgPort* port = IExec->CreateMsgPort();
    Message message{};

    IExec->Forbid();
    IExec->Forbid();  // nested
    Task* signaller = Start("signaller", [&] { IExec->Signal(me, SIGBREAKF_CTRL_D); });
    ASSERT_NE(signaller, nullptr);
    EXPECT_EQ(IExec->Wait(SIGBREAKF_CTRL_D), SIGBREAKF_CTRL_D);
    EXPECT_EQ(me->tc_TDNestCnt, 1);

    StartSender(port, &message);
    WaitUntilTheSenderSleepsAtTheLock();
    EXPECT_FALSE(put_);
    IExec->Permit();
    EXPECT_TRUE(kernel::SleepsAtKernelLock(sender_));  // one Forbid is still held
    EXPECT_FALSE(put_);
    IExec->Permit();
    EXPECT_EQ(me->tc_TDNestCnt, -1);
    IExec->WaitPort(port);
    while (IExec->FindTask("sender") || IExec->FindTask("signaller")) ClockDelay(1000);
    IExec->GetMsg(port);
    IExec->DeleteMsgPort(port);
}

TEST_F(ForbidPermit, TaskEndingUnderForbidReleasesIt) {
    std::atomic<bool> ended{false};
    Task* forbidder = Start("forbidder", [&] {
        IExec->Forbid();
        ended = true;
    });
    ASSERT_NE(forbidder, nullptr);
    while (!ended) std::this_thread::yield();
    // If the Forbid were still held, this would never return.
    while (IExec->FindTask("forbidder")) ClockDelay(1000);
    MsgPort* port = IExec->CreateMsgPort();
    EXPECT_NE(port, nullptr);
    IExec->DeleteMsgPort(port);
}

// A task that replies its last message under Forbid and ends is gone by
// the time the receiver has the reply: nobody else ran in between.
TEST_F(ForbidPermit, TaskRepliedUnderForbidIsGoneWithTheReply) {
    MsgPort* replies = IExec->CreateMsgPort();
    MsgPort* requests = IExec->CreateMsgPort();
    ASSERT_TRUE(replies && requests);
    Message message{};
    message.mn_ReplyPort = replies;
    for (int round = 0; round < 20; ++round) {
        IExec->PutMsg(requests, &message);  // there before the replier looks: the port signals this task
        ASSERT_NE(Start("replier", [requests] {
                      Message* got = IExec->GetMsg(requests);
                      IExec->Forbid();
                      IExec->ReplyMsg(got);
                  }),
                  nullptr);
        IExec->WaitPort(replies);
        IExec->GetMsg(replies);
        EXPECT_EQ(IExec->FindTask("replier"), nullptr) << round;
        while (IExec->FindTask("replier")) ClockDelay(1000);
    }
    IExec->DeleteMsgPort(requests);
    IExec->DeleteMsgPort(replies);
}

}  // namespace
