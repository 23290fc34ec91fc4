// The job list's marker, the search by file name, and the selection kept
// on an entry while jobs leave the list.
#include "jobs/job.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory_pool.h"
#include "jobs/selection.h"
#include "support/job_store_fixture.h"

namespace {

using JobList_ = JobStoreTest;

// Checks the job list and the selection that follows it. The list holds nextJobMarker even when
// there are no jobs; AddJob puts jobs before it and AppendJob behind the tail. Counting and
// positions include the marker, while FindJob passes over it. UnlinkJob also corrects
// selectedIndex and selectedJob, so it has to run before the job's memory is freed.
TEST_F(JobList_, MarkerHasNoFileNameAndShowsItsText) {
    ASSERT_EQ(FirstJob(), nextJobMarker);
    EXPECT_EQ(NextJob(nextJobMarker), nullptr);
    EXPECT_STREQ(nextJobMarker->fileName, "");
    EXPECT_STREQ(ShownJobName(nextJobMarker->fileName), "<< Next Job >>");
    EXPECT_EQ(nextJobMarker->size, 0u);
    EXPECT_EQ(nextJobMarker->copyNumber, 0);
    EXPECT_EQ(nextJobMarker->unit, 0);
    EXPECT_EQ(nextJobMarker->locked, 0);
}

TEST_F(JobList_, MarkerTakesPrintCountAndPausedFromTheSettings) {
    struct Case {
        LONG printCount;
        bool paused;
        UWORD copies;
        WORD active;
    };
    // Counts outside 1 to 999 become 1, so 0 and 1000 both give one copy. Active is the opposite
    // of paused.
    for (Case c : {Case{0, false, 1, 1}, Case{1, true, 1, 0}, Case{999, false, 999, 1}, Case{1000, false, 1, 1}}) {
        LONG count = c.printCount;
        // The setting holds the address of a LONG, not the number. NewJobList must therefore read
        // it while count is still in scope.
        settings[OPT_PRINTCOUNT] = reinterpret_cast<intptr_t>(&count);
        settings[OPT_PAUSED] = c.paused ? -1 : 0;
        NewJobList();
        EXPECT_EQ(nextJobMarker->printCount, c.copies) << c.printCount;
        EXPECT_EQ(nextJobMarker->active, c.active) << c.printCount;
    }
    // Cleared because the pointer would otherwise outlive the loop's local count.
    settings[OPT_PRINTCOUNT] = 0;
    settings[OPT_PAUSED] = 0;
}

TEST_F(JobList_, FindJobIgnoresCaseAndTakesTheFirst) {
    Job* first = AddJob("sw000Report", 10);
    AddJob("sw001x", 10);
    AddJob("SW000REPORT", 10);
    EXPECT_EQ(FindJob("sw000report"), first);
    EXPECT_EQ(FindJob("sw002x"), nullptr);
    EXPECT_EQ(FindJob(""), nullptr);  // never the marker
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Report", "sw001x", "SW000REPORT", "<marker>"}));
}

TEST_F(JobList_, EntriesAreCountedAndPlacedWithTheMarkerAmongThem) {
    EXPECT_EQ(EntryCount(), 1);
    EXPECT_EQ(EntryPosition(nextJobMarker), 0);
    Job* a = AddJob("sw000a", 10);
    Job* b = AddJob("sw001b", 10);
    EXPECT_EQ(EntryCount(), 3);
    EXPECT_EQ(EntryPosition(a), 0);
    EXPECT_EQ(EntryPosition(b), 1);
    EXPECT_EQ(EntryPosition(nextJobMarker), 2);
    EXPECT_EQ(EntryPosition(nullptr), 3);  // not in the list: past the tail
}

TEST_F(JobList_, FindJobComparesNamesByThePlatformsCaseRules) {
    // Upper and lower case differ here in letters beyond ASCII, so a comparison that folds only A
    // to Z would miss the job.
    Job* job = AddJob("sw000\xC9t\xE9", 10);  // Latin-1 letters, as the file system compares them
    EXPECT_EQ(FindJob("sw000\xE9T\xC9"), job);
}

TEST_F(JobList_, ARenamedJobIsFoundUnderItsNewNameOnly) {
    Job* job = AddJob("sw000Report", 10);
    AddJob("sw001Report", 10);
    SetJobFileName(job, "sw002Letter");
    EXPECT_EQ(FindJob("SW002LETTER"), job);
    EXPECT_EQ(FindJob("sw000Report"), nullptr);
    EXPECT_STREQ(job->fileName, "sw002Letter");
}

TEST_F(JobList_, TheCountFollowsJobsThatComeAndGo) {
    std::vector<Job*> jobs;
    for (int n = 0; n < 5000; ++n) jobs.push_back(AddJob(("sw" + std::to_string(n) + "x").c_str(), 10));
    EXPECT_EQ(EntryCount(), 5001);
    // Every second job goes: 5000 - 2500 + 1 marker leaves 2501 entries.
    for (int n = 0; n < 5000; n += 2) {
        UnlinkJob(jobs[n]);
        FreeMemory(jobs[n]);
    }
    EXPECT_EQ(EntryCount(), 2501);
    EXPECT_EQ(EntryCount(), EntryPosition(nullptr));
    // Number 0 was even and has left; 4999 was odd and is still found, whatever the case of its x.
    EXPECT_EQ(FindJob("sw0x"), nullptr);
    EXPECT_EQ(FindJob("sw4999X"), jobs[4999]);
}

struct SelectionCase {
    const char* selected;    // the entry selected before
    const char* removed;     // the job that leaves the list
    const char* afterwards;  // the entry selected after
};

class SelectionCases : public JobStoreTest, public ::testing::WithParamInterface<SelectionCase> {};

// a, b, <marker>, c: the selection never points at a job that has gone,
// and its index names the entry it points at.
TEST_P(SelectionCases, MovesOffAJobThatLeaves) {
    AddJob("a", 1);
    AddJob("b", 1);
    // AddJob would place c before the marker. AppendJob puts it behind, so the marker has
    // neighbours on both sides.
    Job* c = NewJob("c", 1, 1);
    AppendJob(c);
    std::vector<std::string> names = Names();
    auto at = [&](const std::string& name) {
        return LONG(std::find(names.begin(), names.end(), name) - names.begin());
    };
    selectedIndex = at(GetParam().selected);
    // FindJob does not return the marker, so that case is set by hand.
    selectedJob = GetParam().selected == std::string("<marker>") ? nextJobMarker : FindJob(GetParam().selected);
    Job* removed = FindJob(GetParam().removed);
    UnlinkJob(removed);
    FreeMemory(removed);
    // Names are read again because positions shift: with b selected at 1, removing a must bring
    // selectedIndex to 0.
    names = Names();
    std::string expected = GetParam().afterwards;
    ASSERT_LT(selectedIndex, LONG(names.size()));
    EXPECT_EQ(names[selectedIndex], expected);
    EXPECT_EQ(selectedJob == nextJobMarker ? std::string("<marker>") : std::string(selectedJob->fileName), expected);
}

// A selected job that leaves hands over to the one after it, or, at the tail, to the one before.
// Otherwise the same entry stays selected.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionCases,
                         ::testing::Values(SelectionCase{"a", "a", "b"}, SelectionCase{"b", "a", "b"},
                                           SelectionCase{"<marker>", "a", "<marker>"},
                                           SelectionCase{"c", "c", "<marker>"}, SelectionCase{"a", "c", "a"}));

}  // namespace
