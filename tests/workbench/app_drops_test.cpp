// Files dropped on the AppIcon, on the window and on its job list, and
// selected as the Tools item is chosen, go into the queue; several in one
// message together.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_control.h"
#include "support/operations_fixture.h"
#include "workbench/app_icon.h"
#include "workbench/workbench.h"
#include "workbench/workbench_control.h"
#include "workbench/workbench_input.h"
#include "workbench/workbench_process.h"

namespace {

// Sends host files through the Workbench's own routes (AppIcon, window, job list zone, Tools item)
// and compares the queue that results. The fixture sets the Workbench up with both an AppIcon and
// a Tools item, and stores two files whose comments mark them as saved print data. A test triggers
// one route, and NextType waits for the message at appPort and reads its type without taking it.
// HandleAppMessages then consumes that message, so it has to come after the type check and before
// Names() is compared.
class AppDropsTest : public OperationsTest {
protected:
    void SetUp() override {
        // Both members are filled in ahead of the base SetUp, so that it finds them in place.
        workbench_ = true;
        hostConf_ = "[parallel.device]\nunit0 = file:Output/par0\n[workbench]\nhome = T\n";
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        nextJobMarker->active = 0;  // what is queued stays to be looked at
        // The slot holds the address of the text, so the text must outlive its use; a literal
        // does. Both settings have to be in place before SetupWorkbench and UpdateAppIcon act on
        // them.
        settings[OPT_APPICON] = reinterpret_cast<intptr_t>("ALWAYS");
        settings[OPT_APPMENU] = 1;
        ASSERT_EQ(SetupWorkbench(), 0);
        UpdateAppIcon();
        files_ = std::filesystem::path(root_) / "Files";
        std::filesystem::create_directories(files_);
        for (const char* name : {"Letter", "Memo"}) {
            StoreHostFile((files_ / name).string(), name);
            // The comment makes the file a raw job when it is queued: UNIT and PRINTCOUNT become
            // the job's unit and print count.
            ASSERT_TRUE(IDOS->SetComment((files_ / name).c_str(), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1"));
        }
    }
    void TearDown() override {
        // The window and the Workbench parts are taken down first, while the system the base class
        // set up is still running.
        CloseMainWindow();
        RemoveWorkbench();
        OperationsTest::TearDown();
    }

    std::vector<std::string> Paths() const { return {(files_ / "Letter").string(), (files_ / "Memo").string()}; }
    // The next AppMessage's type; the message stays for HandleAppMessages.
    UWORD NextType() {
        Message* waiting = nullptr;
        EXPECT_TRUE(Eventually([&] {
            // Forbid keeps other tasks from changing the list between the empty test and the read
            // of its head. The node is only looked at, not removed with GetMsg.
            IExec->Forbid();
            waiting =
                IsListEmpty(&appPort->mp_MsgList) ? nullptr : reinterpret_cast<Message*>(appPort->mp_MsgList.lh_Head);
            IExec->Permit();
            return waiting != nullptr;
        }));
        // An AppMessage starts with its Message, so the list node can be read as one. When nothing
        // arrives in time the expectation above fails and 0 is returned.
        return waiting ? reinterpret_cast<AppMessage*>(waiting)->am_Type : 0;
    }

    std::filesystem::path files_;
};

bool DropOn(const std::string& target, const std::vector<std::string>& paths) {
    // The array borrows the characters of the strings in paths and is valid only as long as they
    // are; both end after the call.
    std::vector<const char*> names;
    for (const std::string& path : paths) names.push_back(path.c_str());
    return wb::WorkbenchDropHostFilesOn(target.c_str(), names.data(), LONG(names.size()));
}

bool DropAt(LONG x, LONG y, const std::vector<std::string>& paths) {
    std::vector<const char*> names;
    for (const std::string& path : paths) names.push_back(path.c_str());
    return wb::WorkbenchDropHostFiles(x, y, names.data(), LONG(names.size()));
}

// Job names are "sw", a three-digit number and the file's name. Both files get 000, and the marker
// stays below them.
const std::vector<std::string> kQueued = {"sw000Letter", "sw000Memo", "<marker>"};

TEST_F(AppDropsTest, FilesDroppedOnTheAppIconAreQueuedTogether) {
    ASSERT_TRUE(DropOn("Spoolsteward", Paths()));
    EXPECT_EQ(NextType(), AMTYPE_APPICON);
    HandleAppMessages();
    EXPECT_EQ(Names(), kQueued);
}

TEST_F(AppDropsTest, FilesDroppedOnTheWindowAreQueued) {
    Open();
    ASSERT_TRUE(DropOn(windowTitle, Paths()));
    EXPECT_EQ(NextType(), AMTYPE_APPWINDOW);
    HandleAppMessages();
    EXPECT_EQ(Names(), kQueued);
}

TEST_F(AppDropsTest, FilesDroppedOnTheJobListAreQueuedThroughItsZone) {
    Open();
    LONG x = mainWindow->LeftEdge + jobListView->LeftEdge + 10;
    LONG y = mainWindow->TopEdge + jobListView->TopEdge + 10;
    // The gadget's position is relative to the window, so the window's edges were added to get
    // screen coordinates; 10 pixels in is clear of the list's border.
    ASSERT_TRUE(DropAt(x, y, Paths()));
    EXPECT_EQ(NextType(), AMTYPE_APPWINDOWZONE);
    HandleAppMessages();
    EXPECT_EQ(Names(), kQueued);
    // Over the scroller the drop is the window's.
    LONG scrollerX = mainWindow->LeftEdge + jobListView->LeftEdge + jobListView->Width - scrollerWidth / 2;
    // The point is half a scroller's width in from the list's right edge, so it is still inside
    // the gadget but outside the drop zone.
    ASSERT_TRUE(DropAt(scrollerX, y, {Paths()[0]}));
    EXPECT_EQ(NextType(), AMTYPE_APPWINDOW);
    HandleAppMessages();
}

TEST_F(AppDropsTest, TheToolsItemQueuesTheSelectedIcons) {
    WriteContents("Sys/Letter", "letter");
    ASSERT_TRUE(IDOS->SetComment("SYS:Letter", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1"));
    std::string why;
    ASSERT_TRUE(wb::DoubleClickIcon("SYS", &why)) << why;
    wb::WaitWorkbenchIdle();
    std::vector<std::string> lines;
    ASSERT_TRUE(wb::ListIcons("SYS", &lines, &why)) << why;
    LONG x = -1, y = -1;
    for (const std::string& line : lines) {
        // "Letter " is seven characters long, so the scan starts at the numbers: "Letter 40 20"
        // gives x 40 and y 20. Without a matching line x stays -1 and the assertion below stops
        // the test.
        if (line.rfind("Letter ", 0) == 0) std::sscanf(line.c_str() + 7, "%d %d", &x, &y);
    }
    ASSERT_GE(x, 0);
    host::InjectClick(x + 2, y + 2);  // selects it
    // The click must have been worked through before the menu item is chosen, since the item
    // passes on the icons selected at that moment.
    host::WaitInputIdle();
    wb::WaitWorkbenchIdle();
    ASSERT_TRUE(wb::ChooseToolsItem("Spoolsteward", &why)) << why;
    EXPECT_EQ(NextType(), AMTYPE_APPMENUITEM);
    HandleAppMessages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "<marker>"}));
}

}  // namespace
