// The window's operations on the queue: Remove with its question, Up and
// Down past the next-job marker, and About.
#include "printing/job_actions.h"
#include "printing/program_actions.h"
#include "support/queue_fixture.h"

namespace {

using JobOperationsTest = JobQueueTest;

// One row of the table: the setting and the lock, the user's answer, and whether a question and a
// removal must follow.
struct RemoveCase {
    const char* name;
    bool safeRemove;
    bool locked;
    LONG answer;  // 1 yes (the left button), 0 no
    bool asked;
    bool removed;
};

class RemoveTest : public JobOperationsTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, AsksWhenSafeOrLockedAndKeepsTheJobOnNo) {
    const RemoveCase& c = GetParam();
    settings[OPT_SAFEREMOVE] = c.safeRemove;
    Job* job = Queue("sw000Letter", true, 0, c.locked);
    Select(job);
    RequesterAnswers answers({c.answer});
    RemoveSelectedJob();
    std::vector<std::string> texts = answers.Texts();
    if (c.asked) {
        // The question shows the name without its spool prefix and number: sw000Letter is asked
        // about as Letter.
        EXPECT_EQ(texts, std::vector<std::string>{"Do you really want to remove 'Letter'?"});
    } else {
        EXPECT_TRUE(texts.empty());
    }
    EXPECT_EQ(FindJob("sw000Letter") == nullptr, c.removed);
    EXPECT_EQ(HostExists("sw000Letter"), !c.removed);
    if (!c.removed) {
        EXPECT_EQ(job->locked, c.locked);  // No changes nothing
    }
}

// The first row carries the answer No and still expects the removal, which proves that the answer
// was never asked for. Either the setting or the lock alone is enough to bring up the question.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveTest,
                         ::testing::Values(RemoveCase{"PlainGoesWithoutAQuestion", false, false, 0, false, true},
                                           RemoveCase{"SafeRemoveNoKeepsIt", true, false, 0, true, false},
                                           RemoveCase{"SafeRemoveYesRemovesIt", true, false, 1, true, true},
                                           RemoveCase{"LockedAlwaysAsks", false, true, 0, true, false},
                                           RemoveCase{"LockedGoesAfterYes", false, true, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobOperationsTest, RemoveOnTheMarkerDoesNothing) {
    Queue("sw000Letter", true);
    Select(nextJobMarker);
    RemoveSelectedJob();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000Letter"}));
}

TEST_F(JobOperationsTest, RemoveWithFullNameAsksByTheNumberedName) {
    settings[OPT_FULLNAME] = 1;
    settings[OPT_SAFEREMOVE] = 1;
    Select(Queue("sw007Letter", true, 0));
    RequesterAnswers answers({0});
    RemoveSelectedJob();
    // With the full name setting the number is shown behind the name, so sw007Letter becomes
    // Letter.007.
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Do you really want to remove 'Letter.007'?"});
}

TEST_F(JobOperationsTest, AJobMovedUpPastTheMarkerArrivesPaused) {
    Job* job = Queue("sw000Letter", true, 1);
    Select(job);
    MoveSelectedJobUp();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "<marker>"}));
    // The job was active below the marker. Crossing it upwards clears that, so the move alone does
    // not start a print, and currentJob stays empty.
    EXPECT_EQ(job->active, 0);
    EXPECT_EQ(selectedIndex, 0);
    EXPECT_EQ(currentJob, nullptr);
}

// Both jobs are already above the marker, so the move crosses nothing and the active flag is left
// as it was.
TEST_F(JobOperationsTest, MovingUpAboveTheMarkerKeepsTheJobsState) {
    Queue("sw000a", false, 0);
    Job* b = Queue("sw001b", false, 0);
    b->active = 1;
    Select(b);
    MoveSelectedJobUp();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw001b", "sw000a", "<marker>"}));
    EXPECT_EQ(b->active, 1);
}

// The resulting order is the same as when the job is moved up past the marker, but here the job is
// released and becomes the current one at once.
TEST_F(JobOperationsTest, TheMarkerMovedDownReleasesTheJobItPasses) {
    Job* job = Queue("sw000Letter", true, 1);
    Select(nextJobMarker);
    MoveSelectedJobDown();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "<marker>"}));
    EXPECT_EQ(selectedIndex, 1);
    EXPECT_EQ(currentJob, job);
}

// The marker is already first and the job already last, so both moves leave the list alone and the
// selection stays on the job at index 1.
TEST_F(JobOperationsTest, MovesStopAtTheEnds) {
    Queue("sw000Letter", true);
    Select(nextJobMarker);
    MoveSelectedJobUp();
    Select(FindJob("sw000Letter"));
    MoveSelectedJobDown();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000Letter"}));
    EXPECT_EQ(selectedIndex, 1);
}

TEST_F(JobOperationsTest, AboutNamesTheProgramAndItsVersion) {
    RequesterAnswers answers({0});
    ShowAbout();
    ASSERT_EQ(answers.Texts().size(), 1u);
    // A match searched for at position 0 only is a test for the beginning of the text; what
    // follows the version is left open.
    EXPECT_EQ(answers.Texts()[0].rfind("Spoolsteward 39.38", 0), 0u);
}

}  // namespace
