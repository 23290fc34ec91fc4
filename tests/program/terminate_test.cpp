// The program's end: what the queue holds outside the program's pool is
// given back with it.
#include <cstring>
#include <filesystem>

#include "program/program.h"
#include "program/program_end.h"
#include "support/job_store_fixture.h"
#include "support/program_globals.h"

namespace {

class TerminateTest : public JobStoreTest {
protected:
    ProgramGlobals globals_;
};

// A file dropped while another datatypes print runs waits in the queue with
// a lock on its drawer, and the program may end before it prints.
TEST_F(TerminateTest, ADatatypesJobStillQueuedGivesBackItsDrawerLock) {
    std::filesystem::create_directories(std::filesystem::path(root_) / "Files");
    Job* job = NewJob("sw000notes.txt", 1, 1);
    ASSERT_NE(job, nullptr);
    job->sourceDir = IDOS->Lock((root_ + "/Files").c_str(), SHARED_LOCK);
    ASSERT_NE(job->sourceDir, ZERO);
    InsertNewJob(job);

    poolCreated = TRUE;  // the queue lives in the program's pool, as after start-up
    if (setjmp(programEnd) == 0) Terminate(0);
    EXPECT_FALSE(poolCreated);
    // Nobody holds the drawer any more.
    BPTR only = IDOS->Lock((root_ + "/Files").c_str(), EXCLUSIVE_LOCK);
    EXPECT_NE(only, ZERO);
    IDOS->UnLock(only);
}

}  // namespace
