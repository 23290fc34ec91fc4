// A file dragged from the host's file manager onto the job list, through
// real X events: the program's window on the SDL display of a virtual X
// server, the tests' file manager dropping a saved spool file over the
// list, and the file queued as the raw job it was. Skipped, with the
// reason, where no X server or file manager is there.
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_manager.h"
#include "support/operations_fixture.h"
#include "support/virtual_x.h"
#include "workbench/app_icon.h"
#include "workbench/workbench.h"

namespace {

class AppDropsOnXvfb : public OperationsTest {
protected:
    void SetUp() override {
        if (!x_.Unusable().empty()) GTEST_SKIP() << x_.Unusable();
        if (!FileManagerMissing().empty()) GTEST_SKIP() << FileManagerMissing();
        workbench_ = true;
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "sdl";
        config.screenWidth = 640;
        config.screenHeight = 480;
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        if (std::string(host::DisplayBackendName()) != "sdl") GTEST_SKIP() << "SDL could not open the X display";
        nextJobMarker->active = 0;  // what is queued stays to be looked at
        ASSERT_EQ(SetupWorkbench(), 0);
        ASSERT_EQ(x_.Xdotool("search --sync --onlyvisible --name ."), 0);
    }
    void TearDown() override {
        CloseMainWindow();
        RemoveWorkbench();
        OperationsTest::TearDown();
    }

    // The type of the first AppMessage to arrive; it stays for HandleAppMessages.
    static UWORD ArrivedType() {
        UWORD type = 0;
        EXPECT_TRUE(Eventually([&] {
            IExec->Forbid();
            if (!IsListEmpty(&appPort->mp_MsgList)) {
                type = reinterpret_cast<AppMessage*>(appPort->mp_MsgList.lh_Head)->am_Type;
            }
            IExec->Permit();
            return type != 0;
        }));
        return type;
    }

    VirtualX x_;  // made before the machine boots, gone after it shut down
};

TEST_F(AppDropsOnXvfb, ASpoolFileDraggedOntoTheJobListIsQueuedAsItsRawJob) {
    std::filesystem::path letter = std::filesystem::path(root_) / "Files" / "Letter";
    std::filesystem::create_directories(letter.parent_path());
    StoreHostFile(letter.string(), "saved letter data");
    ASSERT_TRUE(IDOS->SetComment(letter.c_str(), "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2"));
    Open();
    // The screen's host window sits at the top left, one pixel for one.
    int x = mainWindow->LeftEdge + jobListView->LeftEdge + 10;
    int y = mainWindow->TopEdge + jobListView->TopEdge + 10;
    ASSERT_EQ(DropFilesAt(x_, x, y, {letter.string()}), 0);
    EXPECT_EQ(ArrivedType(), AMTYPE_APPWINDOWZONE);  // the list's zone took it, not the window
    HandleAppMessages();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "<marker>"}));
    Job* job = FindJob("sw000Letter");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->sourceDir, ZERO);
    EXPECT_EQ(job->unit, 1);
    EXPECT_EQ(job->printCount, 2);
    EXPECT_EQ(job->size, 17u);
    EXPECT_EQ(ReadHostFile("sw000Letter"), "saved letter data");
}

}  // namespace
