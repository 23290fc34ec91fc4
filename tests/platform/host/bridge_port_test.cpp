// The bridge's relay to a public port: a reply of several lines comes back
// intact, a failure carries the port's text, a missing port and bad
// requests are told, a line nobody takes is taken back at the time-out on
// the platform clock, and a line taken before the time-out is answered
// whenever its owner replies.
#include "host/bridge_port.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "host/bridge.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/command_message.h"
#include "platform/dos.h"
#include "support/booted_platform.h"
#include "support/eventually.h"

namespace {

// Plays both ends of a relayed command: the client on the bridge's socket and the program that
// owns the public port. AskLater runs the client on a thread of its own, because the test's task
// must meanwhile Take the message and Reply to it before the client can get its answer. Requests
// that never reach the port can use Ask directly. Time-outs are brought about by AdvanceClock, so
// no case sits through them.
class BridgePort : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the bridge would be started on a machine that did not boot.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
        HostProgramReady();
        port_ = IExec->CreateMsgPort();
        port_->mp_Node.ln_Name = name_;
        IExec->AddPort(port_);
    }
    void TearDown() override {
        // The port is null when SetUp stopped early. Otherwise it leaves the public list before
        // its memory goes, so that nobody can find a deleted port.
        if (port_) {
            IExec->RemPort(port_);
            IExec->DeleteMsgPort(port_);
        }
        // The bridge has to stop while the machine it runs in is still up.
        if (booted_) bridge::StopBridge();
        BootedPlatform::TearDown();
    }

    // One request as spoolctl sends it; the answer line without its newline.
    static std::string Ask(const std::vector<std::string>& fields) {
        int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, bridge::BridgeSocketPath().c_str());
        // This stays the answer when connecting or sending fails, so a case sees a wrong text
        // instead of hanging.
        std::string answer = "unreachable";
        if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            bridge::SendRequest(sock, fields, -1)) {
            bridge::ReceiveAnswer(sock, &answer);
        }
        close(sock);
        return answer;
    }
    static std::future<std::string> AskLater(const std::vector<std::string>& fields) {
        // The fields are captured by copy, since the caller's temporary vector is gone by the time
        // the thread may read it.
        return std::async(std::launch::async, [fields] { return Ask(fields); });
    }

    bool PortHoldsAMessage() {
        // The relay adds and removes messages from another task, so the list is looked at under
        // the kernel lock.
        kernel::KernelLock lock;
        return !IsListEmpty(&port_->mp_MsgList);
    }
    // The test's task, owner of the port, answers its next message.
    void Reply(CommandMessage* message, LONG result, const std::string& text) {
        message->cm_Result = result;
        // The size includes the closing zero byte. Result and text are filled in before ReplyMsg,
        // which gives the message back to its sender; the text is not freed here.
        message->cm_Reply = static_cast<STRPTR>(IExec->AllocVec(static_cast<ULONG>(text.size() + 1), MEMF_PUBLIC));
        std::memcpy(message->cm_Reply, text.c_str(), text.size() + 1);
        IExec->ReplyMsg(&message->cm_Message);
    }
    CommandMessage* Take() {
        // If no message comes in time, the expectation fails and GetMsg returns null from the
        // empty port.
        EXPECT_TRUE(Eventually([&] { return PortHoldsAMessage(); }));
        return reinterpret_cast<CommandMessage*>(IExec->GetMsg(port_));
    }
    // The relay waits for its reply alone: its time-out is over.
    static bool RelayWaitsForTheReplyAlone() {
        kernel::KernelLock lock;
        Task* task = exec::FindTask("bridge connection");
        // One bit in the wait mask means a single signal can still wake the task.
        return task && task->tc_State == TS_WAIT && std::popcount(task->tc_SigWait) == 1;
    }

    char name_[8] = "TESTER";
    MsgPort* port_ = nullptr;
};

TEST_F(BridgePort, AReplyOfSeveralLinesComesBackIntact) {
    // The text holds a tab, a backslash and a newline, though the answer is one line with tabs
    // between its fields. It splits into exactly two fields only if the text's own tab was
    // escaped.
    const std::string text = "1\tfirst\\line\n2\tsecond";
    std::future<std::string> answer = AskLater({"port", "TESTER", "jobs \"with quotes\""});
    CommandMessage* message = Take();
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->cm_Line, "jobs \"with quotes\"");
    Reply(message, RETURN_OK, text);
    std::vector<std::string> fields = bridge::SplitFields(answer.get());
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], "ok");
    EXPECT_EQ(bridge::UnescapeText(fields[1]), text);
}

TEST_F(BridgePort, AFailureCarriesThePortsText) {
    std::future<std::string> answer = AskLater({"port", "TESTER", "job 9 up"});
    Reply(Take(), RETURN_ERROR, "no entry 9");
    EXPECT_EQ(answer.get(), "error\tno entry 9");
}

TEST_F(BridgePort, AMissingPortAndBadRequestsAreTold) {
    const struct {
        std::vector<std::string> fields;
        const char* answer;
    } cases[] = {
        {{"port", "NOBODY", "jobs"}, "error\tno port named \"NOBODY\": is its program running?"},
        {{"port", "tester", "jobs"}, "error\tno port named \"tester\": is its program running?"},  // names are exact
        {{"port", "", "jobs"}, "error\ta port's name is printable characters"},
        {{"port", "TESTER", ""}, "error\ta command is one line of printable characters"},
        {{"port", "TESTER", "a\x01"}, "error\ta command is one line of printable characters"},
        {{"port", "TESTER"}, "error\tunknown request"},
    };
    // None of these requests may reach the port, so each can be asked on the test's own task
    // without anyone replying.
    for (const auto& c : cases) EXPECT_EQ(Ask(c.fields), c.answer) << c.fields.size();
    EXPECT_FALSE(PortHoldsAMessage());
}

TEST_F(BridgePort, ALineNobodyTakesIsTakenBackAtTheTimeOut) {
    std::future<std::string> answer = AskLater({"port", "TESTER", "jobs"});
    // The clock moves only once the line is at the port; moved earlier, it could run ahead of the
    // relay's wait.
    ASSERT_TRUE(Eventually([&] { return PortHoldsAMessage(); }));
    AdvanceClock(bridge::kPortTimeoutSeconds - 1, 0);
    // A wait of zero only polls: one second before the limit there must be no answer yet.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    AdvanceClock(1, 0);
    EXPECT_EQ(answer.get(),
              "error\tno answer from \"TESTER\" within 10 seconds (is a requester of its program open?); the "
              "command was not carried out");
    // The message has left the port too, so its owner cannot carry out a command already reported
    // as not done.
    EXPECT_FALSE(PortHoldsAMessage());
}

TEST_F(BridgePort, ALineTakenInTimeIsAnsweredWheneverItsOwnerReplies) {
    std::future<std::string> answer = AskLater({"port", "TESTER", "quit"});
    CommandMessage* message = Take();
    ASSERT_NE(message, nullptr);
    AdvanceClock(bridge::kPortTimeoutSeconds, 0);
    // Replying before the relay has dealt with its time-out would test an ordinary reply, so the
    // case first waits until only the reply can wake it.
    ASSERT_TRUE(Eventually(RelayWaitsForTheReplyAlone));
    Reply(message, RETURN_OK, "quitting");
    EXPECT_EQ(answer.get(), "ok\tquitting");
}

}  // namespace
