// Drops from a file manager and resizes of the host window, for real: a
// virtual X server, a file manager speaking XDND (tests/support's
// xdnd_drop) and xdotool resizing the window; what reaches the Workbench's
// calls, and what the Workbench makes of it.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "display/workbench_feed.h"
#include "platform/workbench.h"
#include "support/eventually.h"
#include "support/file_manager.h"
#include "support/sdl_on_xvfb.h"

namespace {

// Drives a real SDL window on a virtual X server from outside, with file drops and xdotool, and
// checks what arrives inside. One group of tests puts a feed of its own in the Workbench's place
// and records the calls in the global lists below. The other runs the Workbench itself and looks
// at its messages and its screen. Input arrives some time after the tool that caused it has
// returned, so the tests poll with Eventually before they compare.
struct Drop {
    LONG x, y;
    std::vector<std::string> paths;
};

// Guards both lists, which the feed's functions fill while a test polls them.
std::mutex caughtMutex;
std::vector<Drop> drops;
std::vector<std::pair<LONG, LONG>> sizes;

// Copies the path strings, so the record stays valid whatever the caller does with its array after
// the call.
BOOL CatchDrop(LONG x, LONG y, const char* const* paths, LONG count) {
    std::lock_guard<std::mutex> lock(caughtMutex);
    drops.push_back({x, y, std::vector<std::string>(paths, paths + count)});
    return TRUE;
}

void CatchSize(LONG width, LONG height) {
    std::lock_guard<std::mutex> lock(caughtMutex);
    sizes.emplace_back(width, height);
}

// The file manager beside the machine's SDL window.
class FileManagerOnXvfb : public SdlOnXvfb {
protected:
    void SetUp() override {
        SdlOnXvfb::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        if (!FileManagerMissing().empty()) GTEST_SKIP() << FileManagerMissing();
        // With --sync the search waits until a visible window with a name exists. Without it a
        // drop could come before there is a window to take it.
        ASSERT_EQ(Xdotool("search --sync --onlyvisible --name ."), 0);
    }

    // Drops the files at the point of the X screen; the file manager's status.
    int DropFiles(int x, int y, const std::vector<std::string>& files) { return DropFilesAt(x_, x, y, files); }
};

// What reaches the Workbench's calls, caught on the way.
class SdlDropOnXvfb : public FileManagerOnXvfb {
protected:
    void SetUp() override {
        FileManagerOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        {
            // The lists are global and outlive the fixture, so an earlier test's entries would
            // otherwise count here.
            std::lock_guard<std::mutex> lock(caughtMutex);
            drops.clear();
            sizes.clear();
        }
        // Static because the display is given only a pointer, which has to stay valid after SetUp
        // returns.
        static const host::WorkbenchFeed feed = {CatchDrop, CatchSize};
        host::SetWorkbenchFeed(&feed);
    }

    void TearDown() override {
        // Taken out before the shutdown, so that nothing arriving during it reaches the lists.
        host::SetWorkbenchFeed(nullptr);
        SdlOnXvfb::TearDown();
    }

    // Returns a copy made under the lock, so the test can look at it while further calls come in.
    std::vector<Drop> Drops() {
        std::lock_guard<std::mutex> lock(caughtMutex);
        return drops;
    }
    std::vector<std::pair<LONG, LONG>> Sizes() {
        std::lock_guard<std::mutex> lock(caughtMutex);
        return sizes;
    }
};

TEST_F(SdlDropOnXvfb, AFileDroppedOnTheWindowReachesTheWorkbenchAtThePointer) {
    WriteContents("report.txt", "a report\n");
    std::string path = root_ + "/report.txt";
    // The point is one of the X screen and is expected back unchanged, which holds only while the
    // window's content starts at that screen's origin, unscaled.
    ASSERT_EQ(DropFiles(120, 90, {path}), 0);
    ASSERT_TRUE(Eventually([&] { return !Drops().empty(); }));
    std::vector<Drop> got = Drops();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 120);
    EXPECT_EQ(got[0].y, 90);
    EXPECT_EQ(got[0].paths, std::vector<std::string>{path});
}

TEST_F(SdlDropOnXvfb, FilesDroppedTogetherArriveInOneCall) {
    WriteContents("first.txt", "1\n");
    // The space in the name has to survive the way from the file manager to the feed.
    WriteContents("second file.txt", "2\n");
    std::vector<std::string> files = {root_ + "/first.txt", root_ + "/second file.txt"};
    ASSERT_EQ(DropFiles(300, 200, files), 0);
    ASSERT_TRUE(Eventually([&] { return !Drops().empty(); }));
    std::vector<Drop> got = Drops();
    ASSERT_EQ(got.size(), 1u);
    // Had the files come in separate calls, this would fail even if only the first call had
    // arrived when the polling stopped.
    EXPECT_EQ(got[0].paths, files);
    EXPECT_EQ(got[0].x, 300);
    EXPECT_EQ(got[0].y, 200);
}

TEST_F(SdlDropOnXvfb, ResizingTheHostWindowAsksForAScreenOfThatSize) {
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name . windowsize 720 500"), 0);
    ASSERT_TRUE(Eventually([&] { return !Sizes().empty(); }));
    EXPECT_EQ(Sizes().front(), (std::pair<LONG, LONG>(720, 500)));
}

// Shrunk below the least size, the host window asks for the least screen,
// on which a program's window still opens.
TEST_F(SdlDropOnXvfb, AHostWindowShrunkBelowTheLeastAsksForTheLeastScreen) {
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name . windowsize 300 200"), 0);
    ASSERT_TRUE(Eventually([&] { return !Sizes().empty(); }));
    // Width and height are each raised to their least value: 300 becomes 640 and 200 becomes 400.
    EXPECT_EQ(Sizes().front(), (std::pair<LONG, LONG>(640, 400)));
}

// The Workbench itself behind the SDL window.
class WorkbenchOnXvfb : public FileManagerOnXvfb {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which does the start that it influences.
        workbench_ = true;
        FileManagerOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("workbench.library", workbench), nullptr);
        port = IExec->CreateMsgPort();
        ASSERT_NE(port, nullptr);
    }
    void TearDown() override {
        // The port is still null when SetUp was skipped or failed early. Messages left on it are
        // replied to before it is deleted, so their sender gets them back.
        if (port != nullptr) {
            while (Message* m = IExec->GetMsg(port)) IExec->ReplyMsg(m);
            IExec->DeleteMsgPort(port);
        }
        FileManagerOnXvfb::TearDown();
    }

    WorkbenchIFace* workbench = nullptr;
    MsgPort* port = nullptr;
};

TEST_F(WorkbenchOnXvfb, FilesDroppedOnAnAppWindowArriveInOneAppMessage) {
    Window* w = intuition_->OpenWindowTags(WA_Left, 200, WA_Top, 100, WA_Width, 300, WA_Height, 200, WA_Title, "Queue",
                                           WA_Flags, WFLG_DRAGBAR, TAG_DONE);
    ASSERT_NE(w, nullptr);
    AppWindow* appWindow = workbench->AddAppWindow(7, 0x55, w, port, TAG_DONE);
    ASSERT_NE(appWindow, nullptr);
    WriteContents("report.txt", "a report\n");
    WriteContents("notes.txt", "notes\n");
    // The point lies inside the window, which spans 200 to 500 across and 100 to 300 down. The
    // message gives it relative to the window: 260 - 200 = 60 and 150 - 100 = 50.
    ASSERT_EQ(DropFiles(260, 150, {root_ + "/report.txt", root_ + "/notes.txt"}), 0);
    Message* m = nullptr;
    ASSERT_TRUE(Eventually([&] { return (m = IExec->GetMsg(port)) != nullptr; }));
    // The cast works because an AppMessage begins with its Message.
    auto* am = reinterpret_cast<AppMessage*>(m);
    EXPECT_EQ(am->am_Type, AMTYPE_APPWINDOW);
    EXPECT_EQ(am->am_ID, 7u);
    ASSERT_EQ(am->am_NumArgs, 2);
    EXPECT_STREQ(am->am_ArgList[0].wa_Name, "report.txt");
    EXPECT_STREQ(am->am_ArgList[1].wa_Name, "notes.txt");
    EXPECT_EQ(am->am_MouseX, 60);
    EXPECT_EQ(am->am_MouseY, 50);
    // Replied to only after the last look at its fields, since the message belongs to its sender
    // again from then on.
    IExec->ReplyMsg(m);
    workbench->RemoveAppWindow(appWindow);
    intuition_->CloseWindow(w);
}

TEST_F(WorkbenchOnXvfb, ResizingTheHostWindowReopensTheWorkbenchScreenAtThatSize) {
    ASSERT_EQ(Xdotool("search --sync --onlyvisible --name . windowsize 720 500"), 0);
    // Gives 0 by 0 while there is no public screen to lock, as can happen during the reopening, so
    // the polling simply goes on. The lock is released each time because a locked public screen
    // cannot be closed.
    auto size = [this] {
        Screen* s = intuition_->LockPubScreen(nullptr);
        std::pair<LONG, LONG> got = s != nullptr ? std::pair<LONG, LONG>(s->Width, s->Height) : std::pair<LONG, LONG>();
        if (s != nullptr) intuition_->UnlockPubScreen(nullptr, s);
        return got;
    };
    EXPECT_TRUE(Eventually([&] { return size() == std::pair<LONG, LONG>(720, 500); }));
    // The host window shows the new screen: a click lands on its new part.
    Window* w =
        intuition_->OpenWindowTags(WA_Left, 600, WA_Top, 400, WA_Width, 100, WA_Height, 80, WA_Title, "Far", WA_Flags,
                                   WFLG_DRAGBAR, WA_IDCMP, IDCMP_MOUSEBUTTONS, WA_RMBTrap, TRUE, TAG_DONE);
    ASSERT_NE(w, nullptr);
    // The window covers 600 to 700 across and 400 to 480 down, so the click at 650, 450 falls
    // inside it.
    ASSERT_EQ(Xdotool("mousemove 650 450 click 1"), 0);
    IntuiMessage* m = nullptr;
    EXPECT_TRUE(Eventually([&] {
        // Lets input already under way be handled before the port is looked at.
        host::WaitInputIdle();
        return (m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort))) != nullptr;
    }));
    // The message goes back before CloseWindow, which takes the window's port away.
    if (m != nullptr) IExec->ReplyMsg(&m->ExecMessage);
    intuition_->CloseWindow(w);
}

}  // namespace
