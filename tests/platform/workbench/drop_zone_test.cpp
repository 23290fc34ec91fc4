// Dragging icons from a drawer window: over an AppWindow's drop zone the
// zone's render hook hears Enter and Leave in the Workbench's task, a drop
// in it sends the zone's message, a drop on the AppWindow beside the zone
// the window's, and a drop on the backdrop changes no file.
#include <filesystem>
#include <set>

#include "dos/dos_calls.h"
#include "support/workbench_fixture.h"
#include "workbench/app_message.h"

namespace {

// What the hook was told in one call, copied field by field so that it can be checked after the
// hook has returned.
struct HookCall {
    LONG action;
    Task* task;
    RastPort* rp;
    IBox box;
    ULONG id;
};

// Global because RecordZone is a plain function without access to the fixture. It is filled in the
// Workbench's task and read by the test after Settle, once the input has been worked off.
std::vector<HookCall> calls;

// The zone's render hook. It draws nothing and only notes the call, with the task it runs in.
uintptr_t RecordZone(Hook*, APTR, APTR message) {
    auto* m = static_cast<AppWindowDropZoneMsg*>(message);
    calls.push_back({m->adzm_Action, IExec->FindTask(nullptr), m->adzm_RastPort, m->adzm_DropZoneBox, m->adzm_ID});
    return 0;
}

class DropZones : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        if (HasFatalFailure()) return;
        // The list outlives each test, so calls from the one before have to go before the new zone
        // can add any.
        calls.clear();
        // Written before the disk is opened, so that the drawer window shows an icon for each of
        // them.
        WriteContents("Sys/report.txt", "a report");
        WriteContents("Sys/notes.txt", "notes");
        // Covers x 470 to 629 and y 260 to 459 on the screen. The zone below is placed relative to
        // the window's corner and so covers x 480 to 579 and y 290 to 369; the tests pick their
        // points from these ranges.
        window = IIntuition->OpenWindowTags(WA_Left, 470, WA_Top, 260, WA_Width, 160, WA_Height, 200, WA_Title, "Queue",
                                            WA_Flags, WFLG_DRAGBAR, TAG_DONE);
        ASSERT_NE(window, nullptr);
        appWindow = IWorkbench->AddAppWindow(1, 0x77, window, port, TAG_DONE);
        ASSERT_NE(appWindow, nullptr);
        // Set before the zone is added, since the Workbench may call the hook from then on.
        zoneHook.h_Entry = RecordZone;
        zone = IWorkbench->AddAppWindowDropZone(appWindow, 5, 0x99, WBDZA_Left, 10, WBDZA_Top, 30, WBDZA_Width, 100,
                                                WBDZA_Height, 80, WBDZA_Hook, &zoneHook, TAG_DONE);
        ASSERT_NE(zone, nullptr);
        // The SYS disk opens its drawer window.
        IconBox disk;
        ASSERT_TRUE(FindIcon("", "SYS", &disk));
        DoubleClick(disk);
        ASSERT_TRUE(FindIcon("SYS", "report.txt", &report));
    }
    void TearDown() override {
        // The window is null when SetUp failed early or a test has closed it already. Otherwise
        // the AppWindow is removed first, while the window it refers to is still open.
        if (window != nullptr) {
            IWorkbench->RemoveAppWindow(appWindow);
            IIntuition->CloseWindow(window);
        }
        WorkbenchTest::TearDown();
    }

    // Presses the button in the middle of the icon and leaves it down; MoveTo then drags, and
    // ReleaseAt drops.
    void PressOn(const IconBox& box, UWORD qualifier = 0) {
        host::InjectButton(box.x + box.width / 2, box.y + box.height / 2, SELECTDOWN, qualifier);
    }
    void MoveTo(LONG x, LONG y) {
        host::InjectMove(x, y);
        // Waits until the move has been worked off, so that the hook's calls are in the list
        // before a test counts them.
        Settle();
    }
    void ReleaseAt(LONG x, LONG y) {
        host::InjectButton(x, y, SELECTUP);
        Settle();
    }
    std::vector<LONG> Actions() const {
        std::vector<LONG> actions;
        for (const HookCall& c : calls) actions.push_back(c.action);
        return actions;
    }

    Window* window = nullptr;
    AppWindow* appWindow = nullptr;
    AppWindowDropZone* zone = nullptr;
    Hook zoneHook{};
    IconBox report;
};

TEST_F(DropZones, HookHearsEnterAndLeaveAndTheDropSendsTheZonesMessage) {
    // Screen point 530, 330, which is inside the zone and 60, 70 from the window's corner.
    const LONG inZoneX = 470 + 60, inZoneY = 260 + 70;
    PressOn(report);
    MoveTo(report.x + 40, report.y + 40);
    EXPECT_TRUE(calls.empty());
    MoveTo(inZoneX, inZoneY);
    EXPECT_EQ(Actions(), (std::vector<LONG>{ADZMACTION_Enter}));
    MoveTo(inZoneX + 5, inZoneY + 5);  // still inside: nothing new
    EXPECT_EQ(calls.size(), 1u);
    // Screen point 610, 440: past the zone's right edge at 580 and its bottom edge at 370, but
    // still inside the window.
    MoveTo(470 + 140, 260 + 180);  // in the window, outside the zone
    EXPECT_EQ(Actions(), (std::vector<LONG>{ADZMACTION_Enter, ADZMACTION_Leave}));
    MoveTo(inZoneX, inZoneY);
    ReleaseAt(inZoneX, inZoneY);
    // The drop ends with a Leave of its own, so a hook that highlights its zone on Enter can clear
    // it without watching for the message.
    EXPECT_EQ(Actions(), (std::vector<LONG>{ADZMACTION_Enter, ADZMACTION_Leave, ADZMACTION_Enter, ADZMACTION_Leave}));
    for (const HookCall& c : calls) {
        EXPECT_EQ(c.task, wb::WorkbenchTask());
        EXPECT_EQ(c.rp, window->RPort);
        EXPECT_EQ(c.box.Left, 10);
        EXPECT_EQ(c.box.Top, 30);
        EXPECT_EQ(c.box.Width, 100);
        EXPECT_EQ(c.box.Height, 80);
        EXPECT_EQ(c.id, 5u);
    }

    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPWINDOWZONE);
    EXPECT_EQ(msg->am_ID, 5u);
    EXPECT_EQ(msg->am_UserData, 0x99u);
    // Counted from the window's corner: 530 - 470 = 60 and 330 - 260 = 70. Counted from the zone's
    // corner it would be 50 and 40.
    EXPECT_EQ(msg->am_MouseX, 60);
    EXPECT_EQ(msg->am_MouseY, 70);
    ASSERT_EQ(msg->am_NumArgs, 1);
    EXPECT_STREQ(msg->am_ArgList[0].wa_Name, "report.txt");
    IExec->ReplyMsg(&msg->am_Message);
    EXPECT_FALSE(MessageWaits());
}

TEST_F(DropZones, SelectedIconsDropTogetherOnTheWindowBesideTheZone) {
    IconBox notes;
    ASSERT_TRUE(FindIcon("SYS", "notes.txt", &notes));
    host::InjectClick(notes.x + 2, notes.y + 2);
    // Shift adds the report to the selected notes, and the same press starts the drag, so both
    // icons travel together.
    PressOn(report, IEQUALIFIER_LSHIFT);
    MoveTo(470 + 140, 260 + 180);
    ReleaseAt(470 + 140, 260 + 180);
    EXPECT_TRUE(calls.empty());
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPWINDOW);
    EXPECT_EQ(msg->am_ID, 1u);
    EXPECT_EQ(msg->am_UserData, 0x77u);
    ASSERT_EQ(msg->am_NumArgs, 2);
    // Compared as a set, so the order of the two arguments does not matter.
    std::set<std::string> names = {msg->am_ArgList[0].wa_Name, msg->am_ArgList[1].wa_Name};
    EXPECT_EQ(names, (std::set<std::string>{"notes.txt", "report.txt"}));
    IExec->ReplyMsg(&msg->am_Message);
}

TEST_F(DropZones, IconsDraggedOntoAnAppIconReachItsProgram) {
    auto icon = MakeIcon(6);
    ASSERT_NE(IWorkbench->AddAppIcon(8, 0, "Spooler", port, ZERO, &icon->object, TAG_DONE), nullptr);
    wb::WaitWorkbenchIdle();
    IconBox target;
    ASSERT_TRUE(FindIcon("", "Spooler", &target));
    PressOn(report);
    MoveTo(target.x + 5, target.y + 5);
    ReleaseAt(target.x + 5, target.y + 5);
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPICON);
    EXPECT_EQ(msg->am_Class, AMCLASSICON_Open);
    EXPECT_EQ(msg->am_ID, 8u);
    ASSERT_EQ(msg->am_NumArgs, 1);
    EXPECT_STREQ(msg->am_ArgList[0].wa_Name, "report.txt");
    IExec->ReplyMsg(&msg->am_Message);
    // The drag went to the backdrop's AppIcon without a stop over the zone, so its hook stays
    // silent.
    EXPECT_TRUE(calls.empty());
}

TEST_F(DropZones, AMessageOutlivesItsAppWindowUntilReplied) {
    PressOn(report);
    MoveTo(470 + 140, 260 + 180);
    ReleaseAt(470 + 140, 260 + 180);
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    ASSERT_TRUE(IWorkbench->RemoveAppWindow(appWindow));
    IIntuition->CloseWindow(window);
    // Tells TearDown that the AppWindow and the window are gone, so that it does not remove and
    // close them a second time.
    window = nullptr;
    wb::WaitWorkbenchIdle();
    ASSERT_EQ(msg->am_NumArgs, 1);
    EXPECT_STREQ(msg->am_ArgList[0].wa_Name, "report.txt");
    char drawer[256] = "";
    // The lock in the message still has to work with its AppWindow gone, so it is turned back into
    // the path of the drawer.
    ASSERT_TRUE(dos::calls::NameFromLock(nullptr, msg->am_ArgList[0].wa_Lock, drawer, sizeof drawer));
    EXPECT_EQ(std::string(drawer), root_ + "/Sys");
    IExec->ReplyMsg(&msg->am_Message);
    EXPECT_TRUE(Eventually([] {
        wb::WaitWorkbenchIdle();
        return wb::AppMessagesOut() == 0;
    }));
}

TEST_F(DropZones, DropOnTheBackdropChangesNoFileAndTheIconStays) {
    // The paths in the drawer before and after the drop are compared, so a file moved, copied or
    // renamed there would show.
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/Sys")) before.insert(entry.path().string());
    PressOn(report);
    MoveTo(300, 440);
    ReleaseAt(300, 440);
    EXPECT_FALSE(MessageWaits());
    EXPECT_TRUE(calls.empty());
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/Sys")) after.insert(entry.path().string());
    EXPECT_EQ(after, before);
    IconBox again;
    ASSERT_TRUE(FindIcon("SYS", "report.txt", &again));
    // The icon must also keep its place in the drawer window, not just its file.
    EXPECT_EQ(again.x, report.x);
    EXPECT_EQ(again.y, report.y);
    EXPECT_EQ(Contents("Sys/report.txt"), "a report");
}

TEST_F(DropZones, ARemovedZoneHearsNothingMoreAndItsAreaIsTheWindows) {
    PressOn(report);
    MoveTo(470 + 60, 260 + 70);
    // Enter must have been heard first, so that the zone is removed while the dragged icon is over
    // it.
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(IWorkbench->RemoveAppWindowDropZone(appWindow, zone));
    ReleaseAt(470 + 60, 260 + 70);
    EXPECT_EQ(calls.size(), 1u);  // no Leave for a zone that is gone
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    // The release point has not changed, but with the zone gone the drop falls to the window
    // around it.
    EXPECT_EQ(msg->am_Type, AMTYPE_APPWINDOW);
    IExec->ReplyMsg(&msg->am_Message);
}

}  // namespace
