// The scheduler on the manual clock: when a schedule fires, what it holds
// and releases, the times it refuses, the requester of a running
// schedule, and a change of the host's UTC offset before it is due.
#include "printing/scheduler.h"

#include <cstdlib>
#include <string>

#include "core/timer_service.h"
#include "support/operations_fixture.h"

namespace {

constexpr ULONG kDay = 24 * 3600;
// The 10000 whole days drop out of the time of day, so the clock starts at 10:50:20, 39020 s past
// midnight. The waits in the cases are counted from there.
constexpr ULONG kAt105020 = 10000 * kDay + 10 * 3600 + 50 * 60 + 20;

class SchedulerTest : public OperationsTest {
protected:
    // Set in the constructor, so that it stands before any SetUp runs.
    SchedulerTest() { clockStartSeconds_ = kAt105020; }
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied at once, because the setenv in SetZone may invalidate the pointer that getenv
        // gave. An unset TZ and an empty one both save as an empty string; hadTz_ tells them apart
        // for TearDown.
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        SetZone("UTC0");  // the host's local time is the platform's clock
        OperationsTest::SetUp();
        // A fatal failure in the base class only leaves its own SetUp, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        Open();
    }
    void TearDown() override {
        OperationsTest::TearDown();
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    // The user asks for a schedule at `text`.
    void Schedule(const char* text) {
        TypeIntoInputWindow("Schedule ...", text);
        ScheduleRequest();
        AwaitUser();
    }
    // Platform time goes on by `seconds`, the main loop serving what came.
    static void Pass(ULONG seconds) {
        // Steps are 60 s at most, each followed by a round of the main loop: 1179 s make 19 steps
        // of 60 and one of 39. A step never exceeds what is left, so the unsigned count ends at 0
        // and does not wrap.
        while (seconds > 0) {
            ULONG step = seconds < 60 ? seconds : 60;
            AdvanceClock(step, 0);
            seconds -= step;
            // SetSignal clears these two signals and returns the state before, so the round gets
            // what had come and the next one does not see it again.
            ServeMainLoopRound(IExec->SetSignal(0, timerSignal | spoolSignal));
        }
    }
    // CheckIO gives null while a request is still out, so null means the schedule is pending.
    static bool Running() { return IExec->CheckIO(&timerRequests[TIMER_SCHEDULE]->tr_node) == nullptr; }

    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(SchedulerTest, FiresAtTheTimeOfDayAndSaysSoMeanwhile) {
    Job* job = Queue("sw000a", false, 1);
    Schedule("11:10");
    EXPECT_STREQ(scheduleTime, "11:10");
    EXPECT_EQ(job->active, 0);
    EXPECT_EQ(nextJobMarker->active, 0);
    EXPECT_STREQ(statusText, "No print in progress - Held until 11:10");
    {
        RequesterAnswers answers({1});  // Continue
        ScheduleRequest();
        EXPECT_EQ(answers.Texts(),
                  std::vector<std::string>{"Scheduler already running ...\nPrinting starts at 11:10h"});
    }
    // From 10:50:20 to 11:10:00 are 1180 s: after 1179 the job is still held, and one second more
    // releases it. The answer given above has left the schedule as it was.
    Pass(19 * 60 + 39);
    EXPECT_EQ(job->active, 0);
    Pass(1);
    EXPECT_EQ(job->active, 1);
    EXPECT_EQ(nextJobMarker->active, 1);
    EXPECT_EQ(currentJob, job);
    EXPECT_FALSE(Running());
}

TEST_F(SchedulerTest, AnEarlierTimeIsTomorrows) {
    Job* job = Queue("sw000a", false, 1);
    Pass(12 * 3600 + 39 * 60 + 40);  // 23:30:00
    Schedule("01:00");
    Pass(90 * 60 - 1);
    EXPECT_EQ(job->active, 0);
    Pass(1);
    EXPECT_EQ(job->active, 1);
}

struct TimeCase {
    const char* name;
    const char* text;
    bool weird;
    // What scheduleTime holds afterwards: a refused text as it was typed, an accepted one with two
    // digits on each side.
    const char* stored;
};

class SchedulerTimes : public SchedulerTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(SchedulerTimes, AreReadOrRefused) {
    const TimeCase& c = GetParam();
    Job* job = Queue("sw000a", false, 1);
    RequesterAnswers answers({0});
    Schedule(c.text);
    EXPECT_STREQ(scheduleTime, c.stored);
    EXPECT_EQ(Running(), !c.weird);
    // A refused time holds nothing, so the job stays active.
    EXPECT_EQ(job->active, c.weird ? 1 : 0);
    EXPECT_EQ(answers.Texts(), c.weird ? std::vector<std::string>{"Weird time specified\n"
                                                                  "Give a time of day as HH:MM, from 00:00 to 23:59"}
                                       : std::vector<std::string>{});
    // The accepted case still has its timer request out, which must not outlive the case.
    StopTimer(TIMER_SCHEDULE);
}

INSTANTIATE_TEST_SUITE_P(Table, SchedulerTimes,
                         ::testing::Values(TimeCase{"HourTooLarge", "24:00", true, "24:00"},
                                           TimeCase{"MinuteTooLarge", "12:60", true, "12:60"},
                                           TimeCase{"NoColon", "1230", true, "1230"},
                                           TimeCase{"NoHour", ":30", true, ":30"},
                                           TimeCase{"NoNumbers", "ab:cd", true, "ab:cd"},
                                           TimeCase{"NegativeHour", "-1:30", true, "-1:30"},
                                           TimeCase{"ShortIsWrittenInFull", "7:5", false, "07:05"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, APrintingJobGoesOnAndLaterJobsArrivePaused) {
    Job* inPrint = Queue("sw000a", false, 1);
    Job* waiting = Queue("sw001b", false, 1);
    // The print is only pretended: both variables are set by hand, and cleared again at the end so
    // that TearDown finds no job in print.
    currentJob = inPrint;
    printing = 1;
    Schedule("11:10");
    EXPECT_EQ(inPrint->active, 1);
    EXPECT_EQ(waiting->active, 0);
    EXPECT_EQ(currentJob, inPrint);
    EXPECT_EQ(nextJobMarker->active, 0);  // what arrives now copies it
    currentJob = nullptr;
    printing = 0;
}

TEST_F(SchedulerTest, AJobWaitingForItsDelayIsHeldToo) {
    Job* job = Queue("sw000a", false, 1);
    currentJob = job;
    // With `delaying` set instead of `printing` the current job has not begun, so the schedule
    // pauses it and takes it out of currentJob.
    delaying = 1;
    Schedule("11:10");
    EXPECT_EQ(job->active, 0);
    EXPECT_EQ(currentJob, nullptr);
    delaying = 0;
}

TEST_F(SchedulerTest, AbortStopsTheTimerAndLeavesTheJobsPaused) {
    Job* job = Queue("sw000a", false, 1);
    Schedule("11:10");
    {
        RequesterAnswers answers({0});  // Abort
        ScheduleRequest();
    }
    EXPECT_FALSE(Running());
    EXPECT_STREQ(statusText, "No print in progress");
    // The aborted schedule was due after 19 min 40 s, so 20 minutes go past it.
    Pass(20 * 60);
    EXPECT_EQ(job->active, 0);
    EXPECT_EQ(nextJobMarker->active, 0);
}

TEST_F(SchedulerTest, ChangeAsksForANewTime) {
    Job* job = Queue("sw000a", false, 1);
    Schedule("11:10");
    {
        RequesterAnswers answers({2});  // Change ...
        TypeIntoInputWindow("Schedule ...", "10:55");
        ScheduleRequest();
        AwaitUser();
    }
    EXPECT_STREQ(scheduleTime, "10:55");
    Pass(4 * 60 + 40);
    EXPECT_EQ(job->active, 1);
}

// The host's offset moves at 11:00 UTC, 9 min 40 s after a schedule for
// 13:00 is set: it fires when the local clock reads 13:00.
struct ZoneCase {
    const char* name;
    const char* zone;   // from 11:00 UTC on
    ULONG untilFiring;  // seconds from 11:00 UTC
};

class SchedulerZones : public SchedulerTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(SchedulerZones, FireAtTheWallClockTime) {
    const ZoneCase& c = GetParam();
    Job* job = Queue("sw000a", false, 1);
    Schedule("13:00");
    // This brings the clock to 11:00:00 UTC. POSIX zones count westward: XXX-1 makes that 12:00
    // local, an hour before 13:00, and XXX+1 makes it 10:00, three hours before. A wait fixed when
    // the schedule was set would end after two hours in both cases.
    Pass(9 * 60 + 40);
    SetZone(c.zone);
    Pass(c.untilFiring - 1);
    EXPECT_EQ(job->active, 0);
    Pass(1);
    EXPECT_EQ(job->active, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SchedulerZones,
                         ::testing::Values(ZoneCase{"AnHourAhead", "XXX-1", 3600},
                                           ZoneCase{"AnHourBack", "XXX+1", 3 * 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
