// The command port while a requester of the program is open: the main
// task waits in the requester, which serves the port meanwhile. A listing
// is answered at once; a change is refused, naming the requester, and
// works again once the requester has closed.
#include <atomic>
#include <functional>
#include <string>

#include "asl/file_requester.h"
#include "intuition/easy_request.h"
#include "program/command_port.h"
#include "support/eventually.h"
#include "support/port_lines.h"
#include "support/window_fixture.h"
#include "ui/requesters.h"

namespace {

constexpr UWORD kEsc = 0x45;

class CommandPortBehindRequesters : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CreateCommandPort());
        Queue("sw000Letter", false, 0);
        Open();
    }
    void TearDown() override {
        RemoveCommandPort();
        WindowTest::TearDown();
    }

    // A sender on a task of its own: once `open` holds it asks "jobs" and
    // "job 1 remove", each answer awaited for a few seconds, then `close`s
    // the requester, answered or not.
    void SendWhileOpen(std::function<bool()> open, std::function<void()> close) {
        done_ = false;
        Start("sender", [this, open, close] {
            EXPECT_TRUE(Eventually(open));
            listing_ = Send("jobs");
            removal_ = Send("job 1 remove");
            stillOpen_ = open();
            close();
            done_ = true;
        });
    }
    void AwaitSender() {
        EXPECT_TRUE(Eventually([&] { return done_.load(); }));
    }

    // What the sender was told while the requester was open.
    void ExpectAnsweredBehind(const std::string& requester) {
        AwaitSender();
        EXPECT_TRUE(stillOpen_);
        EXPECT_TRUE(listing_.ok) << listing_.text;
        EXPECT_EQ(port_lines::Brief(listing_.text),
                  "1|Letter|sw000Letter|1|10|paused\n2|<< Next Job >>||1|0|marker active");
        EXPECT_FALSE(removal_.ok);
        EXPECT_EQ(removal_.text, "refused while the requester \"" + requester + "\" is open: answer it first");
        EXPECT_NE(FindJob("sw000Letter"), nullptr);
    }
    // Once the requester has closed both work.
    static void ExpectAnsweredAfter() {
        EXPECT_TRUE(port_lines::Ask("jobs").ok);
        port_lines::Answer removed = port_lines::Ask("job 1 remove");
        EXPECT_TRUE(removed.ok) << removed.text;
        EXPECT_EQ(FindJob("sw000Letter"), nullptr);
    }

private:
    static port_lines::Answer Send(const char* line) {
        MsgPort* reply = IExec->CreateMsgPort();
        CommandMessage message;
        port_lines::Answer answer{false, "no port"};
        if (port_lines::Put(&message, reply, line)) {
            auto answered = [reply] {
                IExec->Forbid();
                bool empty = IsListEmpty(&reply->mp_MsgList);
                IExec->Permit();
                return !empty;
            };
            if (Eventually(answered)) {
                answer = port_lines::Take(&message, reply);
            } else {
                // Nobody serves the port: the message is taken back unseen.
                IExec->Forbid();
                IExec->Remove(&message.cm_Message.mn_Node);
                IExec->Permit();
                answer = {false, "no answer"};
            }
        }
        IExec->DeleteMsgPort(reply);
        return answer;
    }
    std::atomic<bool> done_{false};
    bool stillOpen_ = false;
    port_lines::Answer listing_, removal_;
};

TEST_F(CommandPortBehindRequesters, AnInformationRequesterLetsTheListingThroughAndRefusesAChange) {
    SendWhileOpen([] { return !intui::ListRequesters().empty(); },
                  [] { intui::AnswerRequester(intui::ListRequesters().front().id, 0); });
    ShowMessage("Printer not ready !?");
    ExpectAnsweredBehind("Spoolsteward: Printer not ready !?");
    ExpectAnsweredAfter();
}

TEST_F(CommandPortBehindRequesters, TheFileRequesterLetsTheListingThroughAndRefusesAChange) {
    SendWhileOpen([] { return !asl::ListFileRequests().empty(); },
                  [] { asl::CancelFileRequest(asl::ListFileRequests().front().id); });
    EXPECT_EQ(RequestFile("Print ...", nullptr, nullptr, FALSE), 0);
    ExpectAnsweredBehind("Print ...");
    ExpectAnsweredAfter();
}

TEST_F(CommandPortBehindRequesters, TheInputWindowLetsTheListingThroughAndRefusesAChange) {
    char text[26] = "Letter";
    SendWhileOpen([] { return FieldEditing("Rename ..."); },
                  [] {
                      host::InjectKeyStroke(kEsc, 0);  // leaves the field
                      host::InjectKeyStroke(kEsc, 0);  // Cancel
                  });
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE), 0);
    ExpectAnsweredBehind("Rename ...");
    ExpectAnsweredAfter();
}

}  // namespace
