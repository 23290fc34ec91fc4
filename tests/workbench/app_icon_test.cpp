// The AppIcon's show and removal rules, the window's pop-up, and what the
// user does with the AppIcon and the Tools menu item on the Workbench.
#include "core/message_ids.h"
#include "support/program_icon.h"
#include "support/program_workbench_fixture.h"

namespace {

using AppIconTest = ProgramWorkbenchTest;

// Runs the AppIcon and the Tools item through start, use and removal under different settings,
// watching appIcon, mainWindow and the Workbench backdrop. Settings are put in first, through
// SetText for texts, because SetUpWorkbench acts on them; a user action then posts an AppMessage
// that ServeAppMessage must serve before its effect can be checked. SetText stores the pointer and
// not a copy, so the text has to outlive the test's use of it.
void SetText(LONG slot, CONST_STRPTR text) {
    settings[slot] = reinterpret_cast<intptr_t>(text);
}

// While the window is open the APPICON rule alone decides; while it is
// closed the icon is the way back to it, but for NEVER.
TEST_F(AppIconTest, ShowAndRemovalRules) {
    struct Case {
        const char* appIcon;
        bool windowOpen, atStart, withJob, afterRemoval;
    };
    const Case cases[] = {
        {"ALWAYS", true, true, true, true},   {"active", true, false, true, false},  // compared ignoring case
        {"NEVER", true, false, false, false}, {"ALWAYS", false, true, true, true},
        {"ACTIVE", false, true, true, true},  {"NEVER", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.appIcon) + (c.windowOpen ? " open" : " closed"));
        SetText(OPT_APPICON, c.appIcon);
        SetUpWorkbench();
        // Before the main loop only APPICON counts: a window that opens at
        // start-up shows no icon for a moment.
        EXPECT_EQ(appIcon != nullptr, std::string(c.appIcon) == "ALWAYS");
        if (c.windowOpen) OpenMainWindow();
        FollowWindowWithAppIcon();  // as after a round of the main loop
        EXPECT_EQ(appIcon != nullptr, c.atStart);
        EXPECT_EQ(BackdropShows("Spoolsteward"), c.atStart);
        Job* job = AddJob("sw001Letter", 100);
        UpdateAppIcon();
        EXPECT_EQ(appIcon != nullptr, c.withJob);
        UnlinkJob(job);
        FreeMemory(job);
        DropAppIcon();
        EXPECT_EQ(appIcon != nullptr, c.afterRemoval);
        EXPECT_EQ(BackdropShows("Spoolsteward"), c.afterRemoval);
        CloseMainWindow();
        RemoveWorkbench();
    }
}

TEST_F(AppIconTest, NeverShowsTheIconForAnIconifiedWindowAndKeepsIt) {
    SetText(OPT_APPICON, "NEVER");
    SetText(OPT_APPICONNAME, "Printer spool");
    SetUpWorkbench();
    EXPECT_EQ(appIcon, nullptr);
    OpenMainWindow();
    CloseMainWindow();
    windowIconified = TRUE;  // as the iconify gadget leaves it
    UpdateAppIcon();
    EXPECT_TRUE(BackdropShows("Printer spool"));
    // Opening the window again doesn't take the icon away, though the setting is still NEVER.
    OpenMainWindow();
    EXPECT_NE(appIcon, nullptr);
    EXPECT_TRUE(BackdropShows("Printer spool"));
}

TEST_F(AppIconTest, ADoubleClickOpensTheWindowOrBringsItToTheFront) {
    SetText(OPT_APPICON, "ALWAYS");
    SetUpWorkbench();
    std::string why;
    ASSERT_TRUE(wb::DoubleClickIcon("Spoolsteward", &why)) << why;
    ASSERT_TRUE(ServeAppMessage());
    ASSERT_NE(mainWindow, nullptr);
    Window* opened = mainWindow;
    ASSERT_TRUE(wb::DoubleClickIcon("Spoolsteward", &why)) << why;
    ASSERT_TRUE(ServeAppMessage());
    EXPECT_EQ(mainWindow, opened);  // the same window, not a second one
}

TEST_F(AppIconTest, POPWINDOWBringsTheWindowUp) {
    struct Case {
        const char* popWindow;
        bool jobAboveMarker, opens;
    };
    // ACTIVE opens the window just when a job stands above the marker; ALWAYS needs no job and
    // NEVER ignores one.
    const Case cases[] = {
        {"ALWAYS", false, true},
        {"ACTIVE", true, true},
        {"ACTIVE", false, false},
        {"NEVER", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popWindow) + (c.jobAboveMarker ? " with a job" : " without"));
        SetText(OPT_POPWINDOW, c.popWindow);
        SetUpWorkbench();
        Job* job = nullptr;
        if (c.jobAboveMarker) job = AddJob("sw002Report", 10);
        UpdateAppIcon();
        EXPECT_EQ(mainWindow != nullptr, c.opens);
        CloseMainWindow();
        if (job) {
            UnlinkJob(job);
            FreeMemory(job);
        }
        RemoveWorkbench();
    }
}

TEST_F(AppIconTest, SnapshotStoresThePlaceForTheNextStart) {
    SetText(OPT_APPICON, "ALWAYS");
    SetUpWorkbench();
    std::string why;
    ASSERT_TRUE(wb::SnapshotAppIconNamed("Spoolsteward", true, 120, 200, &why)) << why;
    ASSERT_TRUE(ServeAppMessage());
    EXPECT_EQ(iconLeft, 120);
    EXPECT_EQ(iconTop, 200);
    std::vector<std::string> saved = ProgramIcon::ToolTypes("PROGDIR:test");
    ASSERT_EQ(saved.size(), size_t(OPT_COUNT + 1));
    EXPECT_EQ(saved[1 + OPT_ICONX], "ICONX=120");
    EXPECT_EQ(saved[1 + OPT_ICONY], "ICONY=200");
}

TEST_F(AppIconTest, TheToolsItemOpensTheWindow) {
    settings[OPT_APPMENU] = 1;
    SetUpWorkbench();
    std::string why;
    ASSERT_TRUE(wb::ChooseToolsItem("Spoolsteward", &why)) << why;
    ASSERT_TRUE(ServeAppMessage());
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(AppIconTest, WithoutAPPMENUThereIsNoToolsItem) {
    SetUpWorkbench();
    std::string why;
    EXPECT_FALSE(wb::ChooseToolsItem("Spoolsteward", &why));
}

// With no AppIcon allowed and no Tools item asked for, the Tools item is
// the way back while the window is closed; where an AppIcon shows, or the
// window is open, there is none.
TEST_F(AppIconTest, UnderNEVERTheToolsItemBringsTheClosedWindowBack) {
    for (const char* rule : {"NEVER", "ACTIVE"}) {
        SCOPED_TRACE(rule);
        SetText(OPT_APPICON, rule);
        SetUpWorkbench();
        OpenMainWindow();
        FollowWindowWithAppIcon();
        std::string why;
        EXPECT_FALSE(wb::ChooseToolsItem("Spoolsteward", &why)) << "while the window is open";
        CloseMainWindow();
        FollowWindowWithAppIcon();
        bool never = std::string(rule) == "NEVER";
        EXPECT_EQ(appIcon == nullptr, never);
        ASSERT_EQ(wb::ChooseToolsItem("Spoolsteward", &why), never) << why;
        if (never) {
            ServeAppMessage();
            EXPECT_NE(mainWindow, nullptr);
            FollowWindowWithAppIcon();
            EXPECT_FALSE(wb::ChooseToolsItem("Spoolsteward", &why)) << "after the window opened again";
        }
        CloseMainWindow();
        RemoveWorkbench();
    }
}

TEST_F(AppIconTest, AnIconThatCannotBeReadEndsTheStart) {
    WriteContents("test.info", "not an icon\n");  // PROGDIR:test, the test task's icon
    // A failure comes back as a message number, where success is 0.
    EXPECT_EQ(SetupWorkbench(), MSG_CANNOT_LOAD_ICON);
}

}  // namespace
