// The date texts of a job: today by name, older dates in DATEFMT's format.
#include "jobs/job_dates.h"

#include "support/job_store_fixture.h"

namespace {

using JobDates = JobStoreTest;

TEST_F(JobDates, TodayIsNamedAndOlderDatesFollowTheFormat) {
    Job* job = AddJob("sw000a", 1);
    DateStamp now;
    IDOS->DateStamp(&now);
    SetJobDate(job, &now);
    EXPECT_STREQ(job->dateText, "Today");
    EXPECT_EQ(job->created.ds_Days, now.ds_Days);
    EXPECT_EQ(strlen(job->timeText), 8u);  // hh:mm:ss

    // Days count from 1 January 1978 as day 0: January to March take 90, so day 100 is 11 April.
    // 725 minutes are 12 * 60 + 5, and 150 ticks at 50 a second are 3 seconds.
    DateStamp old = {100, 725, 150};  // 11 April 1978, 12:05:03
    dateFormat = FORMAT_INT;
    SetJobDate(job, &old);
    EXPECT_STREQ(job->dateText, "78-04-11");
    EXPECT_STREQ(job->timeText, "12:05:03");
    dateFormat = FORMAT_DOS;
    SetJobDate(job, &old);
    EXPECT_STREQ(job->dateText, "11-Apr-78");
}

TEST_F(JobDates, AnImpossibleDateLeavesEmptyTexts) {
    Job* job = AddJob("sw000a", 1);
    // A day has 1440 minutes, so 5000 cannot be turned into text; the stamp itself is still stored
    // in the job unchanged.
    DateStamp bad = {1, 5000, 0};
    SetJobDate(job, &bad);
    EXPECT_STREQ(job->dateText, "");
    EXPECT_STREQ(job->timeText, "");
    EXPECT_EQ(job->created.ds_Minute, 5000);
}

}  // namespace
