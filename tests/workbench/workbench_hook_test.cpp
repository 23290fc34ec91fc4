// The Workbench closing its screen: an open window closes first and comes
// back once the screen is open again; a closed window stays closed.
#include <atomic>

#include "platform/host.h"
#include "support/program_workbench_fixture.h"
#include "support/requester_answers.h"

namespace {

class WorkbenchHookTest : public ProgramWorkbenchTest {
protected:
    void SetUp() override {
        ProgramWorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's own lock would keep the screen open.
        IIntuition->UnlockPubScreen(nullptr, screen_);
        screen_ = nullptr;
        SetUpWorkbench();
    }

    // Runs `change` as the user's task, serving the break signal the hook
    // sends and letting the Workbench's wait for a free screen pass on the
    // clock.
    void ChangeScreen(bool (*change)(std::string*), ULONG breakSignal) {
        std::atomic<bool> done{false};
        std::atomic<bool> changed{false};
        Start("user", [&] {
            std::string why;
            changed = change(&why);
            done = true;
        });
        EXPECT_TRUE(ServeUntil(breakSignal)) << "the hook sent no break signal";
        EXPECT_TRUE(Eventually([&] {
            AdvanceClock(1, 0);
            return done.load();
        }));
        EXPECT_TRUE(changed);
    }
    static bool Close(std::string* why) { return wb::CloseWorkbenchScreen(why); }
    static bool Open(std::string* why) { return wb::OpenWorkbenchScreen(0, 0, why); }
};

TEST_F(WorkbenchHookTest, AnOpenWindowClosesWithTheScreenAndComesBack) {
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    ChangeScreen(Close, SIGBREAKF_CTRL_E);
    EXPECT_EQ(mainWindow, nullptr);
    ChangeScreen(Open, SIGBREAKF_CTRL_F);
    ASSERT_NE(mainWindow, nullptr);
}

// The hook runs on Workbench's task and only hands the work over: it
// returns while the main task has not yet served its signal, without a
// pause (on the manual clock a pause would move the clock on).
TEST_F(WorkbenchHookTest, TheHookHandsOverWithoutWaiting) {
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    const struct {
        const char* name;
        LONG state;
        ULONG signal;
    } cases[] = {
        {"closing", SCHMSTATE_TryCleanup, SIGBREAKF_CTRL_E},
        {"back", SCHMSTATE_Setup, SIGBREAKF_CTRL_F},
    };
    DateStamp before{};
    IDOS->DateStamp(&before);
    for (const auto& c : cases) {
        std::atomic<bool> done{false};
        Start("Workbench", [&] {
            SetupCleanupHookMsg message{sizeof(SetupCleanupHookMsg), c.state};
            WorkbenchHook(&workbenchHook, nullptr, &message);
            done = true;
        });
        EXPECT_TRUE(Eventually([&] { return done.load(); })) << c.name;
        EXPECT_EQ(IExec->SetSignal(0, c.signal) & c.signal, c.signal) << c.name;
    }
    DateStamp after{};
    IDOS->DateStamp(&after);
    EXPECT_EQ(IDOS->CompareDates(&before, &after), 0);  // no pause on the clock
    EXPECT_NE(mainWindow, nullptr);                     // the main task has done nothing yet
}

// A screen too small for the window: it cannot open there, and comes back
// at its own size once the screen has room again.
TEST_F(WorkbenchHookTest, AWindowTheScreenCouldNotHoldComesBackAtItsSizeWhenTheScreenGrows) {
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    LONG height = mainWindow->Height, list = listHeight;
    ChangeScreen(Close, SIGBREAKF_CTRL_E);
    {
        RequesterAnswers answers({0});
        ChangeScreen([](std::string* why) { return wb::OpenWorkbenchScreen(300, 200, why); }, SIGBREAKF_CTRL_F);
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Cannot open window\nProgram continues!"});
    }
    std::string why;
    ASSERT_TRUE(wb::CloseWorkbenchScreen(&why)) << why;  // no window to close: the hook only notes it
    ChangeScreen([](std::string* why) { return wb::OpenWorkbenchScreen(800, 600, why); }, SIGBREAKF_CTRL_F);
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow->Height, height);
    EXPECT_EQ(listHeight, list);
}

TEST_F(WorkbenchHookTest, AClosedWindowStaysClosed) {
    std::string why;
    ASSERT_TRUE(wb::CloseWorkbenchScreen(&why)) << why;
    ASSERT_TRUE(wb::OpenWorkbenchScreen(0, 0, &why)) << why;
    // The hook runs inside those calls: had it signalled, the signal would wait now.
    EXPECT_EQ(IExec->SetSignal(0, 0) & (SIGBREAKF_CTRL_E | SIGBREAKF_CTRL_F), 0u);
    EXPECT_EQ(mainWindow, nullptr);
}

}  // namespace
