// The selection and what it enables: the buttons by the selected entry
// and the job being printed, the Jobs menu's items by position, and a
// selection that lies beyond the list.
#include "ui/job_list.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "core/format_text.h"
#include "printing/job_actions.h"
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

// Exec's list calls as the program makes them, each asking whether the
// list view still held JobList when a job was put in or taken out.
decltype(ExecIFace::InsertMethod) systemInsert = nullptr;
decltype(ExecIFace::RemoveMethod) systemRemove = nullptr;
std::vector<Node*> jobNodes;
int changesWhileShown = 0;

bool ListShown() {
    uintptr_t labels = 0;
    IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Labels, &labels, TAG_DONE);
    return labels == reinterpret_cast<uintptr_t>(&JobList);
}

void WatchedInsert(ExecIFace* self, List* list, Node* node, Node* pred) {
    if (list == &JobList && ListShown()) ++changesWhileShown;
    systemInsert(self, list, node, pred);
}

void WatchedRemove(ExecIFace* self, Node* node) {
    if (std::count(jobNodes.begin(), jobNodes.end(), node) != 0 && ListShown()) ++changesWhileShown;
    systemRemove(self, node);
}

// JobList changes only while the list view has let go of it: a row drawn
// on the input task meanwhile would walk links being changed, or a job
// being freed.
TEST_F(JobListTest, EveryChangeOfTheQueueDetachesTheListFromTheView) {
    nextJobMarker->active = 0;  // nothing starts to print
    MakeSpoolFile("sw000Letter", 100);
    Job* letter = AddJob("sw000Letter", 100);
    Job* other = AddJob("sw001Other", 100);
    Select(0);
    jobNodes = {reinterpret_cast<Node*>(letter), reinterpret_cast<Node*>(other),
                reinterpret_cast<Node*>(nextJobMarker)};
    Job* copy = nullptr;
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"Duplicate",
         [&] {
             copy = DuplicateJob(letter);
             jobNodes.push_back(reinterpret_cast<Node*>(copy));
         }},
        {"Up", [&] { MoveJobUp(other); }},
        {"Down", [&] { MoveJobDown(other); }},
        {"Remove", [&] { RemoveQueuedJob(copy); }},
    };
    auto* exec = reinterpret_cast<Interface*>(IExec);
    systemInsert = reinterpret_cast<decltype(ExecIFace::InsertMethod)>(
        IExec->SetMethod(exec, offsetof(ExecIFace, InsertMethod), reinterpret_cast<APTR>(WatchedInsert)));
    systemRemove = reinterpret_cast<decltype(ExecIFace::RemoveMethod)>(
        IExec->SetMethod(exec, offsetof(ExecIFace, RemoveMethod), reinterpret_cast<APTR>(WatchedRemove)));
    for (const auto& c : cases) {
        changesWhileShown = 0;
        c.change();
        EXPECT_EQ(changesWhileShown, 0) << c.name;
        EXPECT_TRUE(ListShown()) << c.name;  // and it is given back
    }
    IExec->SetMethod(exec, offsetof(ExecIFace, InsertMethod), reinterpret_cast<APTR>(systemInsert));
    IExec->SetMethod(exec, offsetof(ExecIFace, RemoveMethod), reinterpret_cast<APTR>(systemRemove));
    EXPECT_EQ(EntryCount(), 3);
}

// The scroller's arrows are served on the input task, which draws the
// rows there; meanwhile the main process adds, moves and removes jobs.
// Under ThreadSanitizer a row drawn from a job being changed, or from a
// node the list view kept while its job was freed, is a reported race.
// The list view reads only the rows it shows, so the jobs change among
// them: above the marker on the second row, with the list scrolled by a
// row or two.
TEST_F(JobListTest, TheListScrollsOnTheInputTaskWhileJobsComeAndGo) {
    nextJobMarker->active = 0;  // nothing starts to print
    MakeSpoolFile("sw000Letter", 100);
    Job* letter = AddJob("sw000Letter", 100);
    for (int n = 1; n < 40; ++n) {
        char name[SPOOL_NAME_SIZE];
        FormatText(name, "sw%03ldPage", LONG(n));
        AddJob(name, 10);
    }
    while (EntryPosition(nextJobMarker) > 1) MoveJobUp(nextJobMarker);
    Select(0);
    // The arrows are the lowest squares of the scroller, each as high as
    // three quarters of its width.
    const Gadget* list = jobListView;
    LONG arrow = std::min<LONG>(std::max<LONG>(scrollerWidth * 3 / 4, 8), list->Height / 3);
    LONG x = mainWindow->LeftEdge + list->LeftEdge + list->Width - scrollerWidth / 2;
    LONG down = mainWindow->TopEdge + list->TopEdge + list->Height - arrow / 2;
    LONG up = down - arrow;
    std::atomic<bool> done{false};
    std::atomic<ULONG> lowestShown{0};
    std::thread scroller([&] {
        while (!done) {
            for (int n = 0; n < 2; ++n) host::InjectClick(x, down);
            host::WaitInputIdle();
            ULONG top = 0;
            IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Top, &top, TAG_DONE);
            lowestShown = std::max<ULONG>(lowestShown, top);
            for (int n = 0; n < 2; ++n) host::InjectClick(x, up);
            host::WaitInputIdle();
        }
    });
    for (int n = 0; n < 40; ++n) {
        Job* copy = DuplicateJob(letter);
        ASSERT_NE(copy, nullptr);
        MoveJobUp(copy);
        SetPrintCount(copy, 2);
        RemoveQueuedJob(copy);
    }
    done = true;
    scroller.join();
    EXPECT_GT(lowestShown, 0u);  // the clicks did scroll
    EXPECT_EQ(EntryCount(), 41);
    EXPECT_EQ(FindJob("sw001Letter"), nullptr);
}

}  // namespace
