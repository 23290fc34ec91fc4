// The command port with the window open: a job moved, given copies or
// removed through the port shows in the window's list at once, and the
// window's selection stays on the entry it was on.
#include "program/command_port.h"
#include "support/main_window_fixture.h"
#include "support/port_lines.h"

namespace {

// Runs commands through the command port while the main window is open and checks the list as
// drawn, the gadget's selected row and the selectedJob global against each other. SetUp queues
// Letter and Note at rows 0 and 1 with the marker at row 2. Each test then sends its lines with
// port_lines::Ask, and RowShows and ListSelected read back what the window shows.
class CommandPortWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CreateCommandPort());
        for (const char* name : {"sw000Letter", "sw001Note"}) {
            MakeSpoolFile(name, 10);
            Queue(name, 10)->active = 0;
        }
        selectedIndex = 2;  // the marker
        RefreshJobList(FALSE);
        ASSERT_EQ(selectedJob, nextJobMarker);
    }
    void TearDown() override {
        RemoveCommandPort();
        MainWindowTest::TearDown();
    }
    bool RowShows(LONG n, const char* name) {
        Row row = RowAt(n);
        // The selected row is drawn in another pen, so a row only matches if selectedIndex also
        // agrees with the drawing.
        UWORD pen = n == selectedIndex ? Pen(FILLTEXTPEN) : Pen(TEXTPEN);
        return ShowsText(name, row.x0, row.baseline, pen);
    }
    static LONG ListSelected() {
        // Starts as -1, which matches no row, in case the gadget fills nothing in.
        ULONG selected = ~0U;
        IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Selected, &selected, TAG_DONE);
        return static_cast<LONG>(selected);
    }
};

TEST_F(CommandPortWindowTest, AMoveShowsInTheListWithTheSelectionKept) {
    ASSERT_TRUE(RowShows(0, "Letter") && RowShows(1, "Note"));
    ASSERT_TRUE(port_lines::Ask("job sw001Note up").ok);
    EXPECT_TRUE(RowShows(0, "Note"));
    EXPECT_TRUE(RowShows(1, "Letter"));
    EXPECT_EQ(selectedJob, nextJobMarker);
    EXPECT_EQ(ListSelected(), 2);
}

TEST_F(CommandPortWindowTest, MovingTheSelectedJobTakesTheSelectionAlong) {
    selectedIndex = 1;
    RefreshJobList(FALSE);
    // Jobs count from 1 here: job 2 is Note at row 1, which moves to row 0.
    ASSERT_TRUE(port_lines::Ask("job 2 up").ok);
    EXPECT_EQ(selectedJob, FindJob("sw001Note"));
    EXPECT_EQ(ListSelected(), 0);
    EXPECT_TRUE(RowShows(0, "Note"));
}

TEST_F(CommandPortWindowTest, CopiesAndARemovalShowInTheList) {
    ASSERT_TRUE(port_lines::Ask("job sw000Letter copies 7").ok);
    Row first = RowAt(0);
    EXPECT_TRUE(ShowsTextEndingAt("7", CopiesEnd(first), first.baseline, Pen(TEXTPEN)));
    ASSERT_TRUE(port_lines::Ask("job sw000Letter remove").ok);
    EXPECT_TRUE(RowShows(0, "Note"));
    EXPECT_EQ(selectedJob, nextJobMarker);
    // With Letter gone the marker slides from row 2 to row 1, and the selection follows it.
    EXPECT_EQ(ListSelected(), 1);
}

}  // namespace
