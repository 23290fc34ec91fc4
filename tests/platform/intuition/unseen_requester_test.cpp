// A requester nobody can see (the headless display) becomes a desktop
// notification on the session bus, with the urgency of its kind, and,
// under a service manager, one line with the journal's priority.
#include <cstdlib>
#include <thread>

#include "intuition/easy_request.h"
#include "support/display_fixture.h"
#include "support/session_bus.h"

namespace {

// Shows requesters on a display without a screen and compares what comes out on two channels: the
// notifications that a service on a private session bus receives, and the text written to stderr.
// SetUp points the environment at that bus before the base class boots the platform, so what the
// boot starts already sees both variables. Show opens a requester and has a second thread answer
// it, and the test then checks the stderr text per case and the notifications together at the end.
class UnseenRequesters : public DisplayTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus_.Address().empty()) << "dbus-daemon did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().c_str(), 1);
        setenv("JOURNAL_STREAM", "8:1234", 1);
        DisplayTest::SetUp();
    }
    void TearDown() override {
        DisplayTest::TearDown();
        unsetenv("JOURNAL_STREAM");
    }

    // Shows a requester and answers it once it is listed.
    void Show(const char* text, const char* buttons) {
        // EasyRequestArgs waits for an answer, so another thread has to give it. It looks about
        // once a millisecond, at most 2000 times, and answers the first requester listed, so only
        // one may be open at a time.
        std::thread answerer([] {
            for (int i = 0; i < 2000; ++i) {
                auto open = intui::ListRequesters();
                if (!open.empty()) {
                    intui::AnswerRequester(open[0].id, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        EasyStruct es{sizeof(EasyStruct), 0, "Spoolsteward", text, buttons, nullptr, nullptr};
        IIntuition->EasyRequestArgs(nullptr, &es, nullptr, nullptr);
        answerer.join();
    }

    SessionBus bus_;
};

TEST_F(UnseenRequesters, BecomeNotificationsAndJournalLinesByTheirKind) {
    NotificationService service(bus_.Address());
    ASSERT_TRUE(service.Serving());
    struct Case {
        const char* text;
        const char* buttons;
        int urgency;
        const char* line;
    };
    const Case cases[] = {
        {"Printer not ready", "Continue", 2, "<3>display: requester \"Spoolsteward\": Printer not ready [Continue]\n"},
        {"Do you really want to remove 'Caf\xe9'?\nSure?", "Yes|No", 1,
         "<4>display: requester \"Spoolsteward\": Do you really want to remove 'Caf\xe9'? Sure? [Yes|No]\n"},
    };
    // The captured text must match exactly, so a second line or a missing newline fails too. The
    // newline inside the second text comes out as a space, which keeps the entry to one line.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        Show(c.text, c.buttons);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    std::vector<NotificationService::Call> calls = service.Calls(std::size(cases));
    ASSERT_EQ(calls.size(), std::size(cases));
    // The byte E9 is Latin-1 and reaches the bus as UTF-8, C3 A9, with the newline kept; the
    // stderr line above keeps the single byte.
    const char* bodies[] = {"Printer not ready", "Do you really want to remove 'Caf\xc3\xa9'?\nSure?"};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].summary, "Spoolsteward");
        EXPECT_EQ(calls[i].body, bodies[i]);
        EXPECT_EQ(calls[i].urgency, cases[i].urgency) << bodies[i];
    }
}

}  // namespace
