// Message passing between tasks: ports, node types, and many tasks under
// load with nothing lost or duplicated.
#include <atomic>
#include <string>
#include <vector>

#include "support/booted_platform.h"

namespace {

// A message with the load test's own data behind it. The Message must stay first, because the
// pointer GetMsg returns is cast back to TestMessage.
struct TestMessage {
    Message message;
    ULONG client;
    ULONG sequence;
    // Written by the server as sequence * 2 + 1 and checked by the client, so sequence 3 must come
    // back with 7.
    ULONG answer;
};

class Messages : public BootedPlatform {};

TEST_F(Messages, PutGetReplyMarkNodeTypes) {
    MsgPort* port = IExec->CreateMsgPort();
    MsgPort* replyPort = IExec->CreateMsgPort();
    ASSERT_TRUE(port && replyPort);
    TestMessage message{};
    message.message.mn_ReplyPort = replyPort;
    message.message.mn_Length = sizeof(message);

    IExec->PutMsg(port, &message.message);
    EXPECT_EQ(message.message.mn_Node.ln_Type, NT_MESSAGE);
    // SetSignal(0, 0) changes no bit and returns the current signals, so it serves as a way to
    // look at them.
    EXPECT_EQ(IExec->SetSignal(0, 0) & (1UL << port->mp_SigBit), 1UL << port->mp_SigBit);
    // WaitPort returns the first message but leaves it on the port, which is why GetMsg still
    // finds it on the next line.
    EXPECT_EQ(IExec->WaitPort(port), &message.message);  // waits for nothing: a message is there
    EXPECT_EQ(IExec->GetMsg(port), &message.message);
    EXPECT_EQ(IExec->GetMsg(port), nullptr);

    IExec->ReplyMsg(&message.message);
    EXPECT_EQ(message.message.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(IExec->GetMsg(replyPort), &message.message);

    IExec->DeleteMsgPort(port);
    IExec->DeleteMsgPort(replyPort);
}

TEST_F(Messages, IgnoringPortQueuesWithoutSignal) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    port->mp_Flags = PA_IGNORE;
    // The port's bit is cleared first, so that an older signal cannot be taken for one raised by
    // the PutMsg below.
    IExec->SetSignal(0, 1UL << port->mp_SigBit);
    Message message{};
    IExec->PutMsg(port, &message);
    EXPECT_EQ(IExec->SetSignal(0, 0) & (1UL << port->mp_SigBit), 0u);
    EXPECT_EQ(IExec->GetMsg(port), &message);
    IExec->DeleteMsgPort(port);
}

// A software-interrupt port runs its code on each arrival, in the task
// that sent the message, with the message already on the port; no signal.
TEST_F(Messages, SoftIntPortRunsItsCodeInTheSendersTask) {
    struct Seen {
        MsgPort port{};
        std::vector<Message*> messages;
        std::vector<std::string> tasks;
    } seen;
    Interrupt interrupt{};
    interrupt.is_Data = &seen;
    interrupt.is_Code = [](APTR data) {
        auto* seen = static_cast<Seen*>(data);
        // Taking the message off at once leaves the port empty, so the next arrival finds its own
        // message at the head.
        seen->messages.push_back(IExec->GetMsg(&seen->port));
        seen->tasks.push_back(IExec->FindTask(nullptr)->tc_Node.ln_Name);
    };
    // The port is built by hand, so its list must be initialised before anything is put on it.
    seen.port.mp_Node.ln_Type = NT_MSGPORT;
    seen.port.mp_Flags = PA_SOFTINT;
    // For a PA_SOFTINT port this field holds the Interrupt to run and not a task to signal.
    seen.port.mp_SigTask = &interrupt;
    IExec->NewList(&seen.port.mp_MsgList);
    Message put{}, replied{};
    replied.mn_ReplyPort = &seen.port;
    // A snapshot of the signals. The Wait below takes CTRL_D away again, so any difference at the
    // end would come from the port.
    ULONG before = IExec->SetSignal(0, 0);
    IExec->PutMsg(&seen.port, &put);
    Task* self = IExec->FindTask(nullptr);
    Task* replier = Start("replier", [&] {
        // The port's code runs inside ReplyMsg, so both vectors are complete before the signal
        // tells the test task to read them.
        IExec->ReplyMsg(&replied);
        IExec->Signal(self, SIGBREAKF_CTRL_D);
    });
    ASSERT_NE(replier, nullptr);
    IExec->Wait(SIGBREAKF_CTRL_D);
    EXPECT_EQ(seen.messages, (std::vector<Message*>{&put, &replied}));
    EXPECT_EQ(seen.tasks, (std::vector<std::string>{"test", "replier"}));
    EXPECT_EQ(IExec->SetSignal(0, 0), before);
}

TEST_F(Messages, ReplyWithoutReplyPortFreesTheMessage) {
    Message message{};
    // The reply port is null here. The message is only marked as free; its storage still belongs
    // to this function.
    IExec->ReplyMsg(&message);
    EXPECT_EQ(message.mn_Node.ln_Type, NT_FREEMSG);
}

TEST_F(Messages, WaitPortBlocksUntilAMessageArrives) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    Message message{};
    // Either order works: if the sender runs first, the message waits on the port and WaitPort
    // returns at once.
    Task* sender = Start("sender", [&] { IExec->PutMsg(port, &message); });
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(IExec->WaitPort(port), &message);
    EXPECT_EQ(IExec->GetMsg(port), &message);
    IExec->DeleteMsgPort(port);
}

// 16 clients keep 4 messages each in flight to one server, 10,000 round
// trips per client. The server sees every (client, sequence) exactly once
// and in each client's order; every client gets every message back.
TEST_F(Messages, ManyTasksUnderLoadLoseAndDuplicateNothing) {
    constexpr ULONG clients = 16, roundTrips = 10000, inFlight = 4;
    // Written by the server task and read by others only once serverReady is true. The atomic flag
    // makes the pointer visible to them.
    MsgPort* serverPort = nullptr;
    std::atomic<bool> serverReady{false};
    std::vector<std::vector<ULONG>> seen(clients);
    std::atomic<ULONG> duplicates{0}, outOfOrder{0};
    Message quit{};
    MsgPort* quitReply = IExec->CreateMsgPort();
    quit.mn_ReplyPort = quitReply;

    Task* server = Start("server", [&] {
        // Created inside the server task, because a new port signals the task that created it.
        serverPort = IExec->CreateMsgPort();
        // For each client, one more than the sequence number seen last.
        std::vector<ULONG> next(clients, 0);
        std::vector<std::vector<bool>> got(clients, std::vector<bool>(roundTrips));
        serverReady = true;
        for (bool running = true; running;) {
            IExec->WaitPort(serverPort);
            // The port is drained completely on each wake-up, since several messages can arrive
            // under one signal.
            while (Message* m = IExec->GetMsg(serverPort)) {
                // Recognised by address and before the cast, because quit is a bare Message
                // without the client and sequence fields.
                if (m == &quit) {
                    running = false;
                    IExec->ReplyMsg(m);
                    continue;
                }
                auto* tm = reinterpret_cast<TestMessage*>(m);
                if (got[tm->client][tm->sequence]) duplicates++;
                got[tm->client][tm->sequence] = true;
                // Messages of one client arrive in its sending order; with
                // several in flight they are sent in sequence order too.
                if (tm->sequence < next[tm->client]) outOfOrder++;
                next[tm->client] = tm->sequence + 1;
                // The answer must be in place before ReplyMsg, since from then on the client may
                // check and resend the message.
                tm->answer = tm->sequence * 2 + 1;
                IExec->ReplyMsg(m);
            }
        }
        // The results are handed over only after the loop has ended, and the test reads them once
        // the server task is gone.
        for (ULONG c = 0; c < clients; ++c) {
            for (ULONG s = 0; s < roundTrips; ++s) seen[c].push_back(got[c][s]);
        }
        IExec->DeleteMsgPort(serverPort);
    });
    ASSERT_NE(server, nullptr);
    while (!serverReady) ClockDelay(1000);

    std::atomic<ULONG> finished{0}, badAnswers{0};
    Task* me = IExec->FindTask(nullptr);
    for (ULONG c = 0; c < clients; ++c) {
        // The client number is captured by value, because the loop changes c while the tasks are
        // running.
        Task* client = Start("client", [&, c] {
            MsgPort* replies = IExec->CreateMsgPort();
            // These live on the client's stack, so the task may not leave while the server still
            // holds one. The loop below ensures that by counting every return.
            TestMessage messages[inFlight] = {};
            ULONG sent = 0, returned = 0;
            for (auto& m : messages) {
                m.message.mn_ReplyPort = replies;
                m.client = c;
                m.sequence = sent++;
                IExec->PutMsg(serverPort, &m.message);
            }
            while (returned < roundTrips) {
                IExec->WaitPort(replies);
                while (Message* back = IExec->GetMsg(replies)) {
                    auto* tm = reinterpret_cast<TestMessage*>(back);
                    if (tm->answer != tm->sequence * 2 + 1) badAnswers++;
                    ++returned;
                    // A returned message is sent again with the next number, which keeps four in
                    // flight. Once all 10,000 numbers are given out, the last four returns are
                    // only collected.
                    if (sent < roundTrips) {
                        tm->sequence = sent++;
                        IExec->PutMsg(serverPort, back);
                    }
                }
            }
            IExec->DeleteMsgPort(replies);
            finished++;
            IExec->Signal(me, SIGBREAKF_CTRL_D);
        });
        ASSERT_NE(client, nullptr);
    }
    while (finished < clients) IExec->Wait(SIGBREAKF_CTRL_D);
    // Sent after all clients have finished, so no client message can follow it to the server.
    IExec->PutMsg(serverPort, &quit);
    IExec->WaitPort(quitReply);
    IExec->DeleteMsgPort(quitReply);
    while (IExec->FindTask("server")) ClockDelay(1000);

    EXPECT_EQ(duplicates, 0u);
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(badAnswers, 0u);
    for (ULONG c = 0; c < clients; ++c) {
        ULONG count = 0;
        for (bool b : seen[c]) count += b;
        // With no duplicates counted, 10,000 entries set to true mean that each sequence number
        // arrived exactly once.
        EXPECT_EQ(count, roundTrips) << "client " << c;
    }
}

}  // namespace
