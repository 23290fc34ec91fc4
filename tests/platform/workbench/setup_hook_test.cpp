// The set-up/clean-up hook: closing the Workbench screen calls it with
// TryCleanup and Cleanup, opening it again with Setup, each time in the
// Workbench's task; a screen mode change does both around a new size.
#include "support/workbench_fixture.h"
#include "workbench/workbench_input.h"

namespace {

// One call of the hook: the state it was told and the task it ran in. The tests compare both
// later, from their own task.
struct HookCall {
    LONG state;
    Task* task;
};
// At file scope because the hook's entry is a plain function that knows nothing of the fixture. It
// outlives a test, so SetUp empties it.
std::vector<HookCall> calls;

// Copies the state out of the message and asks Exec for the running task. FindTask(nullptr) gives
// the caller's task, so it has to be asked here, inside the call.
uintptr_t RecordSetup(Hook*, APTR, APTR message) {
    calls.push_back({static_cast<SetupCleanupHookMsg*>(message)->schm_State, IExec->FindTask(nullptr)});
    return 0;
}

class SetupHook : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone; without this check the
        // set-up would go on without its platform.
        if (HasFatalFailure()) return;
        calls.clear();
        hook.h_Entry = RecordSetup;
        ASSERT_TRUE(IWorkbench->WorkbenchControl(nullptr, WBCTRLA_AddSetupCleanupHook, &hook, TAG_DONE));
    }
    std::vector<LONG> States() const {
        std::vector<LONG> states;
        for (const HookCall& c : calls) states.push_back(c.state);
        return states;
    }
    // The lock is given back at once, since a public screen that is still locked cannot close.
    bool WorkbenchScreenThere() {
        Screen* s = IIntuition->LockPubScreen("Workbench");
        if (s != nullptr) IIntuition->UnlockPubScreen(nullptr, s);
        return s != nullptr;
    }
    // Registered by its address, so it has to stay at its place while the Workbench may call it.
    Hook hook{};
};

TEST_F(SetupHook, CloseAndReopenCallItWithTheirStatesInTheWorkbenchTask) {
    auto icon = MakeIcon(6);
    ASSERT_NE(IWorkbench->AddAppIcon(0, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    std::string why;
    ASSERT_TRUE(wb::CloseWorkbenchScreen(&why)) << why;
    EXPECT_EQ(States(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup}));
    EXPECT_FALSE(WorkbenchScreenThere());
    IconBox box;
    EXPECT_FALSE(FindIcon("", "Spooler", &box));

    ASSERT_TRUE(wb::OpenWorkbenchScreen(0, 0, &why)) << why;
    EXPECT_EQ(States(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup, SCHMSTATE_Setup}));
    for (const HookCall& c : calls) EXPECT_EQ(c.task, wb::WorkbenchTask());
    EXPECT_TRUE(WorkbenchScreenThere());
    EXPECT_TRUE(FindIcon("", "Spooler", &box));  // the AppIcon is back on the new backdrop
}

TEST_F(SetupHook, AModeChangeReopensTheScreenAtItsNewSize) {
    wb::WorkbenchScreenModeChange(800, 600);
    EXPECT_EQ(States(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup, SCHMSTATE_Setup}));
    Screen* s = IIntuition->LockPubScreen("Workbench");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 800);
    EXPECT_EQ(s->Height, 600);
    IIntuition->UnlockPubScreen(nullptr, s);
}

// The open window is found out after the hook has already heard Cleanup. The refused close
// therefore has to end with Setup, so that whoever cleaned up can set up again.
TEST_F(SetupHook, AWindowThatStaysOpenKeepsTheScreenAndTheHookHearsSetup) {
    Window* window = IIntuition->OpenWindowTags(WA_Left, 10, WA_Top, 30, WA_Width, 100, WA_Height, 80, TAG_DONE);
    ASSERT_NE(window, nullptr);
    std::string why;
    EXPECT_FALSE(wb::CloseWorkbenchScreen(&why));
    EXPECT_EQ(why, "other windows stay open on the Workbench screen");
    EXPECT_EQ(States(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup, SCHMSTATE_Setup}));
    EXPECT_TRUE(WorkbenchScreenThere());
    IconBox box;
    EXPECT_TRUE(FindIcon("", "SYS", &box));  // the backdrop is back
    IIntuition->CloseWindow(window);
}

TEST_F(SetupHook, ARemovedHookIsNotCalled) {
    // Removed before the first close, so both the close and the opening have to succeed without a
    // single recorded call.
    ASSERT_TRUE(IWorkbench->WorkbenchControl(nullptr, WBCTRLA_RemSetupCleanupHook, &hook, TAG_DONE));
    std::string why;
    ASSERT_TRUE(wb::CloseWorkbenchScreen(&why)) << why;
    ASSERT_TRUE(wb::OpenWorkbenchScreen(0, 0, &why)) << why;
    EXPECT_TRUE(calls.empty());
}

}  // namespace
