// Message records, waiting for a reply without taking it, and DeletePort.
#include "core/messages.h"

#include <atomic>

#include "core/memory_pool.h"
#include "support/booted_platform.h"

namespace {

// Follows message records from creation to release. CreateMessage takes them from the memory pool,
// so the pool is created before any message and deleted last, after port_. The tests use port_ as
// reply port, send messages to a server task or a second port, and check where they end up.
class Messages : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(CreateMemoryPool());
        port_ = IExec->CreateMsgPort();
        ASSERT_NE(port_, nullptr);
    }
    void TearDown() override {
        if (port_) IExec->DeleteMsgPort(port_);
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }
    MsgPort* port_ = nullptr;
};

// The message must stay the first member, because the pointer from CreateMessage is cast to the
// whole record.
struct Record {
    Message message;
    LONG value;
};

TEST_F(Messages, CreateMessageFillsReplyPortAndLength) {
    auto* record = reinterpret_cast<Record*>(CreateMessage(port_, sizeof(Record)));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->message.mn_ReplyPort, port_);
    EXPECT_EQ(record->message.mn_Length, sizeof(Record));
    EXPECT_EQ(record->value, 0);
    FreeMemory(record);
    // A length one byte short of the message header is refused.
    EXPECT_EQ(CreateMessage(port_, sizeof(Message) - 1), nullptr);
    EXPECT_EQ(CreateMessage(port_, 0x10000), nullptr);  // mn_Length has 16 bits
}

TEST_F(Messages, WaitForReplyLeavesTheReplyQueuedAndThePortSignalled) {
    std::atomic<MsgPort*> serverPort{nullptr};
    Task* self = IExec->FindTask(nullptr);
    Task* server = Start("server", [&serverPort, self] {
        MsgPort* port = IExec->CreateMsgPort();
        // Stored before the signal goes out, so the woken test finds the port. The variable is
        // atomic because two tasks use it.
        serverPort = port;
        IExec->Signal(self, SIGBREAKF_CTRL_D);
        // An unrelated message comes back first, so the waiter has to look
        // for its own one.
        for (int replied = 0; replied < 2;) {
            IExec->WaitPort(port);
            // One wake-up may stand for both messages, so the port is emptied before waiting
            // again.
            while (Message* message = IExec->GetMsg(port)) {
                IExec->ReplyMsg(message);
                ++replied;
            }
        }
        IExec->DeleteMsgPort(port);
    });
    ASSERT_NE(server, nullptr);
    while (!serverPort) IExec->Wait(SIGBREAKF_CTRL_D);

    Message* first = CreateMessage(port_, sizeof(Message));
    Message* second = CreateMessage(port_, sizeof(Message));
    ASSERT_TRUE(first && second);
    IExec->PutMsg(serverPort, first);
    IExec->PutMsg(serverPort, second);
    // Returns once the second message is replied, although the first lies ahead of it in the
    // queue.
    WaitForReply(second);
    ULONG signal = 1UL << port_->mp_SigBit;
    // SetSignal(0, 0) reads the signals without changing them. The port's bit must still be set,
    // or a later Wait would sleep on replies already queued.
    EXPECT_EQ(IExec->SetSignal(0, 0) & signal, signal);
    EXPECT_EQ(IExec->GetMsg(port_), first);
    EXPECT_EQ(IExec->GetMsg(port_), second);
    FreeMemory(first);
    FreeMemory(second);
}

TEST_F(Messages, DeletePortRepliesRequestsAndDropsReplies) {
    MsgPort* doomed = IExec->CreateMsgPort();
    Message* request = CreateMessage(port_, sizeof(Message));
    Message* reply = CreateMessage(port_, sizeof(Message));
    ASSERT_TRUE(doomed && request && reply);
    // Redirects the reply, so that ReplyMsg below queues it at the doomed port.
    reply->mn_ReplyPort = doomed;
    IExec->PutMsg(port_, reply);
    ASSERT_EQ(IExec->GetMsg(port_), reply);
    IExec->ReplyMsg(reply);          // a reply that came back to `doomed`
    IExec->PutMsg(doomed, request);  // a request nobody answered
    // The port now holds both kinds. Replying the reply as well would send it back to the very
    // port being deleted.
    DeletePort(doomed);
    EXPECT_EQ(IExec->GetMsg(port_), request);  // its sender got it back
    EXPECT_EQ(request->mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(IExec->GetMsg(port_), nullptr);
    DeletePort(nullptr);
    // DeletePort does not free the dropped reply, so both records are still the test's to release.
    FreeMemory(request);
    FreeMemory(reply);
}

}  // namespace
