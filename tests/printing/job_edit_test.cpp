// The operations on the selected job and on the whole queue: Print count,
// Rename, Locked, Duplicate (a link or a copy) and Remove all, with the
// spool names they choose.
#include <string>
#include <vector>

#include "devices/sinks/simulated_printer.h"
#include "printing/job_actions.h"
#include "support/operations_fixture.h"

namespace {

using JobEditTest = OperationsTest;

// Numbers 0 and 2 of Letter are taken, so the gap at 1 is used rather than the next number after
// the highest. Each name is numbered on its own: no job is called Memo, so that one starts at 0.
TEST_F(JobEditTest, UniqueSpoolNameTakesTheLowestNumberNoJobHas) {
    Queue("sw000Letter", true);
    Queue("SW002LETTER", true);  // names compare ignoring case
    char name[SPOOL_NAME_SIZE];
    UniqueSpoolName("Letter", name);
    EXPECT_STREQ(name, "sw001Letter");
    UniqueSpoolName("Memo", name);
    EXPECT_STREQ(name, "sw000Memo");
    UniqueSpoolName("a/b:c", name);  // a name stays one name in the drawer
    EXPECT_STREQ(name, "sw000a_b_c");
}

TEST_F(JobEditTest, RenameToAnotherJobsNameGetsTheNextFreeNumber) {
    Queue("sw000Memo", true);
    Job* job = Queue("sw003Letter", true);
    Open();
    Select(job);
    // The input is set up before the operation that asks for it, and the result is looked at only
    // after AwaitUser.
    TypeIntoInputWindow("Rename ...", "Memo");
    RenameSelectedJob();
    AwaitUser();
    // Number 0 of Memo belongs to the other job, so this one gets 1. The old number 3 is not
    // carried over to the new name.
    EXPECT_STREQ(job->fileName, "sw001Memo");
    EXPECT_TRUE(HostExists("sw001Memo"));
    EXPECT_FALSE(HostExists("sw003Letter"));
    // The file comment must survive the rename under the new name, since it carries the unit and
    // the print count.
    EXPECT_EQ(CommentOf("sw001Memo"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
}

TEST_F(JobEditTest, RenameToAFreeNameStartsAtNumberZero) {
    Job* job = Queue("sw003Letter", true);
    Open();
    Select(job);
    TypeIntoInputWindow("Rename ...", "Memo");
    RenameSelectedJob();
    AwaitUser();
    EXPECT_STREQ(job->fileName, "sw000Memo");
}

// A file of the new name that no job stands for (the next start's scan
// would find it) makes the rename fail: told, and the job unchanged.
TEST_F(JobEditTest, ARenameTheDrawerRefusesIsToldAndChangesNothing) {
    Job* job = Queue("sw003Letter", true);
    // Only the file is made here, no job. Names are chosen by looking at the jobs, so sw000Memo
    // still counts as free and the clash shows up only when the file itself is renamed.
    MakeSpoolFile("sw000Memo", 5);
    Open();
    Select(job);
    RequesterAnswers answers({0});
    TypeIntoInputWindow("Rename ...", "Memo");
    RenameSelectedJob();
    AwaitUser();
    char expected[120];
    // The expected text is built by the system's own Fault from the error code and header, so the
    // test does not depend on how the system words the error.
    IDOS->Fault(ERROR_OBJECT_EXISTS, "Can't rename", expected, sizeof expected);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{expected});
    EXPECT_STREQ(job->fileName, "sw003Letter");
    EXPECT_TRUE(HostExists("sw003Letter"));
    // The five bytes are still there: the refused rename has not overwritten the file that was in
    // the way.
    EXPECT_EQ(ReadHostFile("sw000Memo"), "xxxxx");
}

TEST_F(JobEditTest, ACancelledRenameChangesNothing) {
    Job* job = Queue("sw003Letter", true);
    Open();
    Select(job);
    TypeIntoInputWindow("Rename ...", nullptr);
    RenameSelectedJob();
    AwaitUser();
    EXPECT_STREQ(job->fileName, "sw003Letter");
}

TEST_F(JobEditTest, LockedWritesTheCommentWithAndWithoutLocked) {
    Job* job = Queue("sw000Letter", true);
    // A count other than the queue's usual 1 shows that the comment is written from the job's
    // current fields.
    job->printCount = 2;
    Select(job);
    ToggleSelectedJobLocked();
    EXPECT_EQ(job->locked, 1);
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 2 LOCKED");
    ToggleSelectedJobLocked();
    EXPECT_EQ(job->locked, 0);
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 2");
}

// One row of the table: what the user types, which copy is printing at that moment, and the count
// the job must end with.
struct CountCase {
    const char* name;
    const char* typed;  // NULL: cancelled
    UWORD copyInPrint;  // 0: the job is not in print
    UWORD count;
};

class PrintCountTest : public JobEditTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PrintCountTest, SetsTheCopiesAndTheComment) {
    const CountCase& c = GetParam();
    Job* job = Queue("sw000Letter", true);
    Open();
    Select(job);
    // The print is feigned by setting the shared state directly; no data goes to a printer. Both
    // values are put back before the checks.
    if (c.copyInPrint) {
        currentJob = job;
        printing = 1;
        job->copyNumber = c.copyInPrint;
    }
    TypeIntoInputWindow("Print count ...", c.typed);
    ChangePrintCount();
    AwaitUser();
    currentJob = nullptr;
    printing = 0;
    EXPECT_EQ(job->printCount, c.count);
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT " + std::to_string(c.count));
}

// The job starts with a count of 1, which zero and Cancel leave alone. In the last row 1 is typed
// while copy 2 is in print, so the count is raised to 2: it cannot fall below a copy already
// begun.
INSTANTIATE_TEST_SUITE_P(Table, PrintCountTest,
                         ::testing::Values(CountCase{"Five", "5", 0, 5}, CountCase{"ZeroChangesNothing", "0", 0, 1},
                                           CountCase{"CancelChangesNothing", nullptr, 0, 1},
                                           CountCase{"NotBelowTheCopyInPrint", "1", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobEditTest, PrintCountOnTheMarkerIsTheCopiesOfLaterJobsButNotOfADuplicate) {
    Job* job = Queue("sw000a", false, 1);
    Open();
    nextJobMarker->active = 0;
    Select(nextJobMarker);
    TypeIntoInputWindow("Print count ...", "5");
    ChangePrintCount();
    AwaitUser();
    // On the marker the count is a default for jobs still to come, so it is kept in the marker's
    // own printCount.
    EXPECT_EQ(nextJobMarker->printCount, 5);
    Select(job);
    DuplicateSelectedJob();
    Job* duplicate = FindJob("sw001a");
    ASSERT_NE(duplicate, nullptr);
    // A duplicate takes the count of the job it came from, here 1, and not the marker's 5.
    EXPECT_EQ(duplicate->printCount, 1);
}

class DuplicateTest : public JobEditTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DuplicateTest, TakesTheNextNumberAndReusesAFreedOne) {
    settings[OPT_COPYDUPLICATES] = GetParam();
    nextJobMarker->active = 0;  // nothing prints meanwhile
    Job* a = Queue("sw000a", false, 0, true);
    Queue("sw001a", false, 0);
    Open();
    Select(a);
    DuplicateSelectedJob();
    // Numbers 0 and 1 are in use, so the duplicate becomes number 2. It inherits the lock and
    // size, but starts at copy 1.
    Job* second = FindJob("sw002a");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->locked, 1);
    EXPECT_EQ(second->size, 10u);
    EXPECT_EQ(second->copyNumber, 1);
    EXPECT_EQ(ReadHostFile("sw002a"), std::string(10, 'x'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000a", "sw001a", "sw002a", "<marker>"}));
    // A link or a copy: its own name, its own comment.
    Select(second);
    // Clearing the field directly leaves the file's comment alone; the toggle then locks the job
    // again and writes the comment of sw002a only.
    second->locked = 0;
    ToggleSelectedJobLocked();
    EXPECT_EQ(CommentOf("sw002a"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    EXPECT_EQ(CommentOf("sw000a"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");  // as the queue made it
    EXPECT_EQ(ReadHostFile("sw000a"), std::string(10, 'x'));
    // sw000a removed: its number is free for the next duplicate.
    a->locked = 0;
    RemoveJob(a);
    Select(second);
    // With sw000a gone, 1 and 2 are still taken and 0 is the lowest free number. The data now
    // comes from the second job, which must have outlived the removal of the first, whether it was
    // a link or a copy.
    DuplicateSelectedJob();
    EXPECT_NE(FindJob("sw000a"), nullptr);
    EXPECT_EQ(ReadHostFile("sw000a"), std::string(10, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DuplicateTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Copy" : "Link"; });

TEST_F(JobEditTest, DuplicateWithoutCopyMakesAHardLinkAndWithCopyAFile) {
    for (bool copy : {false, true}) {
        settings[OPT_COPYDUPLICATES] = copy;
        nextJobMarker->active = 0;
        // Each round uses its own name, because the jobs of the first round stay queued and would
        // shift the numbers of the second.
        Job* job = Queue(copy ? "sw000copied" : "sw000linked", true);
        Select(job);
        DuplicateSelectedJob();
        std::filesystem::path original = drawer_ / job->fileName;
        std::filesystem::path duplicate = drawer_ / (copy ? "sw001copied" : "sw001linked");
        ASSERT_TRUE(std::filesystem::exists(duplicate));
        // Two hard links are the same file under two names, which equivalent reports as true; a
        // copy has equal contents but is a file of its own.
        EXPECT_EQ(std::filesystem::equivalent(original, duplicate), !copy);
    }
}

class RemoveAllTest : public JobEditTest {
protected:
    // The configuration is set in the constructor because the test framework runs that before
    // SetUp, so it is in place when the fixture starts up.
    RemoveAllTest() { hostConf_ = "[parallel.device]\nunit0 = simulated:Output/par0\n"; }
    // The printer goes back on line before the base class tears down, so that a print held up by
    // the off-line state does not stay stuck.
    void TearDown() override {
        sinks::SimulatedPrinterState state;
        state.line = sinks::SimulatedPrinterState::OnLine;
        sinks::SetSimulatedPrinterState("parallel.device", 0, state);
        JobEditTest::TearDown();
    }
};

TEST_F(RemoveAllTest, KeepsLockedJobsAndTheMarkerAndRemovesThePrintingJobAfterItsWarning) {
    sinks::SimulatedPrinterState state;
    state.line = sinks::SimulatedPrinterState::OffLine;  // the job stays in print
    ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 0, state));
    // With the state check on, an off-line printer would refuse the print and the job would never
    // count as printing.
    settings[OPT_CHKSTATE] = 0;
    Job* inPrint = Queue("sw000print", false, 1);
    Queue("sw001kept", false, 0, true);
    Queue("sw002gone", false, 0);
    Queue("sw003below", true, 0);
    Queue("sw004lockedbelow", true, 0, true);
    StartNextJob();
    ASSERT_TRUE(Eventually([&] {
        // SetSignal with no new signals clears the masked ones and returns what was pending, which
        // the round then serves. Printing starts only after the server has answered, hence the
        // loop.
        ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal));
        return printing != 0;
    }));
    ASSERT_EQ(currentJob, inPrint);
    Open();
    {
        RequesterAnswers answers({0});  // No
        RemoveAllJobs();
        // Five jobs are queued and two of them are locked, which leaves 3; the marker is not
        // counted.
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Warning: You're going to loose all data!\nAre you sure?\n"
                                                            "Jobs to remove: 3 (locked ones stay)"});
    }
    // After No the five jobs and the marker are all still listed.
    EXPECT_EQ(Names().size(), 6u);
    {
        RequesterAnswers answers({1});  // Yes
        RemoveAllJobs();
    }
    // Jobs on both sides of the marker go, and those that stay keep their order around it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw001kept", "<marker>", "sw004lockedbelow"}));
    EXPECT_EQ(currentJob, nullptr);
    EXPECT_FALSE(HostExists("sw002gone"));
    // The printed one once the server has let go of it.
    EXPECT_TRUE(Eventually([&] {
        ServeMainLoopRound(IExec->SetSignal(0, spoolSignal));
        return !HostExists("sw000print");
    }));
    EXPECT_TRUE(HostExists("sw001kept"));
}

}  // namespace
