// spoolctl's Workbench commands against a running machine: the icons are
// listed, an AppIcon is double-clicked, gets files dropped on it and is
// snapshot, a drop at a position reaches the AppWindow there, a Tools item
// is chosen, and the Workbench screen closes and opens again around its
// hooks. The test plays the program that added the AppIcon and the rest.
#include <mutex>
#include <string>
#include <vector>

#include "host/bridge.h"
#include "support/program_process.h"
#include "support/workbench_fixture.h"

namespace {

// Written in the Workbench's task, read by the test once spoolctl is done.
std::mutex hookMutex;
std::vector<LONG> hookStates;

uintptr_t RecordSetup(Hook*, APTR, APTR message) {
    std::lock_guard<std::mutex> lock(hookMutex);
    hookStates.push_back(static_cast<SetupCleanupHookMsg*>(message)->schm_State);
    return 0;
}

std::vector<LONG> HookStates() {
    std::lock_guard<std::mutex> lock(hookMutex);
    return hookStates;
}

class WorkbenchBridge : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
        icon = MakeIcon(6);
        appIcon = IWorkbench->AddAppIcon(2, 0, "Spooler", port, ZERO, &icon->object, WBAPPICONA_SupportsSnapshot, TRUE,
                                         WBAPPICONA_PropagatePosition, TRUE, TAG_DONE);
        ASSERT_NE(appIcon, nullptr);
        ASSERT_NE(IWorkbench->AddAppMenuItem(3, 0, "Spoolsteward", port, TAG_DONE), nullptr);
        WriteContents("T/a.txt", "a");
        WriteContents("T/b.txt", "b");
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        WorkbenchTest::TearDown();
    }

    // Runs spoolctl to its end: its exit code, its output in *output.
    int Spoolctl(const std::vector<std::string>& args, std::string* output = nullptr) {
        static int runs = 0;
        ProgramProcess spoolctl(root_, SPOOLCTL_BINARY, "spoolctl" + std::to_string(++runs) + "-");
        if (!spoolctl.Start(args)) return -1;
        int code = spoolctl.ExitCode();
        if (output != nullptr) *output = spoolctl.Output();
        return code;
    }
    // The next message's type and argument count, replied.
    std::pair<UWORD, LONG> Next(UWORD* cls = nullptr) {
        AppMessage* msg = NextMessage();
        if (msg == nullptr) return {0, -1};
        std::pair<UWORD, LONG> seen = {msg->am_Type, msg->am_NumArgs};
        if (cls != nullptr) *cls = msg->am_Class;
        IExec->ReplyMsg(&msg->am_Message);
        return seen;
    }

    std::unique_ptr<TestIcon> icon;
    AppIcon* appIcon = nullptr;
};

TEST_F(WorkbenchBridge, DrivesAppIconsToolsAndDrops) {
    std::string listed;
    ASSERT_EQ(Spoolctl({"workbench", "icons"}, &listed), 0);
    EXPECT_NE(listed.find("SYS "), std::string::npos) << listed;
    EXPECT_NE(listed.find("Spooler "), std::string::npos) << listed;

    EXPECT_EQ(Spoolctl({"workbench", "open", "Spooler"}), 0);
    EXPECT_EQ(Next(), (std::pair<UWORD, LONG>{AMTYPE_APPICON, 0}));

    EXPECT_EQ(Spoolctl({"workbench", "dropon", "Spooler", root_ + "/T/a.txt", root_ + "/T/b.txt"}), 0);
    EXPECT_EQ(Next(), (std::pair<UWORD, LONG>{AMTYPE_APPICON, 2}));

    UWORD cls = 0;
    EXPECT_EQ(Spoolctl({"workbench", "snapshot", "Spooler", "50", "60"}), 0);
    EXPECT_EQ(Next(&cls), (std::pair<UWORD, LONG>{AMTYPE_APPICON, 0}));
    EXPECT_EQ(cls, AMCLASSICON_Snapshot);
    EXPECT_EQ(icon->object.do_CurrentX, 50);
    EXPECT_EQ(icon->object.do_CurrentY, 60);

    EXPECT_EQ(Spoolctl({"workbench", "tool", "Spoolsteward"}), 0);
    EXPECT_EQ(Next(), (std::pair<UWORD, LONG>{AMTYPE_APPMENUITEM, 0}));

    Window* window = IIntuition->OpenWindowTags(WA_Left, 400, WA_Top, 200, WA_Width, 200, WA_Height, 150, WA_Title,
                                                "Queue", TAG_DONE);
    ASSERT_NE(window, nullptr);
    AppWindow* appWindow = IWorkbench->AddAppWindow(4, 0, window, port, TAG_DONE);
    EXPECT_EQ(Spoolctl({"workbench", "drop", "450", "250", root_ + "/T/a.txt"}), 0);
    EXPECT_EQ(Next(), (std::pair<UWORD, LONG>{AMTYPE_APPWINDOW, 1}));
    EXPECT_EQ(Spoolctl({"workbench", "dropon", "Queue", root_ + "/T/b.txt"}), 0);
    EXPECT_EQ(Next(), (std::pair<UWORD, LONG>{AMTYPE_APPWINDOW, 1}));
    IWorkbench->RemoveAppWindow(appWindow);
    IIntuition->CloseWindow(window);

    // Refused: nothing takes drops there, a file that is not there, no such icon.
    EXPECT_EQ(Spoolctl({"workbench", "drop", "300", "440", root_ + "/T/a.txt"}), 1);
    EXPECT_EQ(Spoolctl({"workbench", "dropon", "Spooler", root_ + "/T/none.txt"}), 1);
    EXPECT_EQ(Spoolctl({"workbench", "open", "Nobody"}), 1);
    EXPECT_EQ(Spoolctl({"workbench", "tool", "Nothing"}), 1);
    EXPECT_FALSE(MessageWaits());
}

TEST_F(WorkbenchBridge, ClosesAndReopensTheScreenAroundTheHooks) {
    Hook hook{};
    hook.h_Entry = RecordSetup;
    ASSERT_TRUE(IWorkbench->WorkbenchControl(nullptr, WBCTRLA_AddSetupCleanupHook, &hook, TAG_DONE));
    EXPECT_EQ(Spoolctl({"workbench", "close"}), 0);
    EXPECT_EQ(HookStates(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup}));
    EXPECT_EQ(Spoolctl({"workbench", "close"}), 1);  // closed already
    EXPECT_EQ(Spoolctl({"workbench", "reopen", "720x500"}), 0);
    EXPECT_EQ(HookStates(), (std::vector<LONG>{SCHMSTATE_TryCleanup, SCHMSTATE_Cleanup, SCHMSTATE_Setup}));
    Screen* s = IIntuition->LockPubScreen("Workbench");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width, 720);
    IIntuition->UnlockPubScreen(nullptr, s);
    std::string listed;
    ASSERT_EQ(Spoolctl({"workbench", "icons"}, &listed), 0);
    EXPECT_NE(listed.find("Spooler "), std::string::npos) << listed;
    IWorkbench->WorkbenchControl(nullptr, WBCTRLA_RemSetupCleanupHook, &hook, TAG_DONE);
}

}  // namespace
