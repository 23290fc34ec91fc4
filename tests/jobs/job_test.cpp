// The job list's marker and the search by file name.
#include "jobs/job.h"

#include "job_store_fixture.h"

namespace {

using JobList_ = JobStoreTest;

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
    for (Case c : {Case{0, false, 1, 1}, Case{1, true, 1, 0}, Case{999, false, 999, 1}, Case{1000, false, 1, 1}}) {
        LONG count = c.printCount;
        settings[OPT_PRINTCOUNT] = reinterpret_cast<intptr_t>(&count);
        settings[OPT_PAUSED] = c.paused ? -1 : 0;
        NewJobList();
        EXPECT_EQ(nextJobMarker->printCount, c.copies) << c.printCount;
        EXPECT_EQ(nextJobMarker->active, c.active) << c.printCount;
    }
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

}  // namespace
