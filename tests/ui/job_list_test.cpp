// The selection and what it enables: the buttons by the selected entry
// and the job being printed, the Jobs menu's items by position, and a
// selection that lies beyond the list.
#include "ui/job_list.h"

#include "printing/print_engine.h"
#include "support/main_window_fixture.h"

namespace {

// The Jobs menu's items are found by position in the window's own strip.
class JobListTest : public MainWindowTest {
protected:
    // Sets the index first, as RefreshJobList works from it and may correct it when it lies beyond
    // the list.
    void Select(LONG index) {
        selectedIndex = index;
        RefreshJobList(TRUE);
    }
    static bool Off(Gadget* gadget) { return (gadget->Flags & GFLG_DISABLED) != 0; }
    // Menu 1 is the second menu of the strip, because menus and items both count from 0.
    UWORD ItemFlags(ULONG item) { return IIntuition->ItemAddress(menuStrip, FULLMENUNUM(1, item, NOSUB))->Flags; }
    bool ItemOn(ULONG item) { return (ItemFlags(item) & ITEMENABLED) != 0; }
};

// Each row sets the printing job and the selection, then checks every button and item. With First
// printing, Second cannot move up past it, so Up is off at index 1 although the entry is not the
// first. Up stays on for the marker at index 3 while Second prints, since Spooling lies between
// them.
TEST_F(JobListTest, ButtonsAndJobsMenuFollowTheSelectedEntryAndThePrintingJob) {
    Job* first = AddJob("sw001First", 100);
    Job* second = AddJob("sw002Second", 200);
    AddJob("sw003Spooling", 0);
    // the list: First, Second, Spooling, marker
    const struct {
        const char* name;
        LONG selected;
        Job* printing;
        bool upOff, downOff, stopOff;
        bool renameOn, saveAsOn, duplicateOn, lockedOn, removeAllOn;
    } cases[] = {
        {"first entry", 0, nullptr, true, false, true, true, true, true, true, true},
        {"the job being printed", 0, first, true, true, false, false, true, true, true, true},
        {"the entry below it", 1, first, true, false, false, true, true, true, true, true},
        {"a job still spooled", 2, nullptr, false, false, true, false, false, false, true, true},
        {"marker selected, the last entry", 3, nullptr, false, true, true, false, false, false, false, true},
        {"marker below the printing job", 3, second, false, true, false, false, false, false, false, true},
    };
    // The cases share one queue, so each must set currentJob before the refresh, or the buttons
    // would still follow the job of the previous row. Stop is on whenever a job prints, even if
    // the marker is selected.
    for (const auto& c : cases) {
        currentJob = c.printing;
        Select(c.selected);
        EXPECT_EQ(selectedIndex, c.selected) << c.name;
        EXPECT_EQ(Off(upButton), c.upOff) << c.name;
        EXPECT_EQ(Off(downButton), c.downOff) << c.name;
        EXPECT_EQ(Off(stopButton), c.stopOff) << c.name;
        EXPECT_FALSE(Off(removeButton)) << c.name;
        EXPECT_FALSE(Off(stateCycle)) << c.name;
        EXPECT_EQ(ItemOn(2), c.renameOn) << c.name;
        EXPECT_EQ(ItemOn(3), c.saveAsOn) << c.name;
        EXPECT_EQ(ItemOn(4), c.duplicateOn) << c.name;
        EXPECT_EQ(ItemOn(5), c.lockedOn) << c.name;
        EXPECT_EQ(ItemOn(7), c.removeAllOn) << c.name;
    }
    // The last case selected index 3, which is the marker behind the three jobs.
    EXPECT_EQ(selectedJob, nextJobMarker);
}

// The marker is here both the first and the last entry, so neither move is possible. Remove-all,
// item 7, is off too, while a single job in the queue is enough to turn it on.
TEST_F(JobListTest, OnlyTheMarkerDisablesMovesAndEveryJobItem) {
    Select(0);
    EXPECT_TRUE(Off(upButton));
    EXPECT_TRUE(Off(downButton));
    EXPECT_TRUE(Off(stopButton));
    for (ULONG item : {2u, 3u, 4u, 5u, 7u}) EXPECT_FALSE(ItemOn(item)) << item;
}

TEST_F(JobListTest, ALockedJobIsCheckedAndTheStateCycleShowsTheEntrysState) {
    Job* job = AddJob("sw001Kept", 100);
    job->locked = TRUE;
    job->active = FALSE;
    Select(0);
    EXPECT_TRUE(ItemFlags(5) & CHECKED);
    // 9 is no valid choice of the cycle, so a query that writes nothing cannot pass for Paused,
    // which is 0.
    ULONG shown = 9;
    IGadTools->GT_GetGadgetAttrs(stateCycle, mainWindow, nullptr, GTCY_Active, &shown, TAG_DONE);
    EXPECT_EQ(shown, 0u);  // Paused
    Select(1);             // the marker: active, never locked
    EXPECT_FALSE(ItemFlags(5) & CHECKED);
    IGadTools->GT_GetGadgetAttrs(stateCycle, mainWindow, nullptr, GTCY_Active, &shown, TAG_DONE);
    EXPECT_EQ(shown, 1u);
}

// One job and the marker make two entries, so index 7 is brought back to 1. Both the index and
// selectedJob must follow, and the row must be drawn as selected.
TEST_F(JobListTest, ASelectionBeyondTheListSelectsTheLastEntry) {
    AddJob("sw001First", 100);
    Select(7);
    EXPECT_EQ(selectedIndex, 1);
    EXPECT_EQ(selectedJob, nextJobMarker);
    Row marker = RowAt(1);
    EXPECT_TRUE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(FILLTEXTPEN), FSF_BOLD));
}

}  // namespace
