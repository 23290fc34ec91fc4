// The queue's journal: events follow one another by number, a rename
// names both files, and once more events came than it keeps, the oldest
// kept follows a number that has left it.
#include "jobs/job_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JobJournal, EventsFollowByNumber) {
    ULONG seen = LatestJournalSequence();
    RecordJobEvent(JOURNAL_SPOOLED, "sw000a");
    RecordJobEvent(JOURNAL_RENAMED, "sw000a", "sw000b");
    RecordJobEvent(JOURNAL_FAILED, "sw000b", nullptr, 221);
    EXPECT_EQ(LatestJournalSequence(), seen + 3);
    const JournalEvent* event = NextJournalEvent(seen);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->sequence, seen + 1);
    EXPECT_STREQ(JournalKindWord(event->kind), "spooled");
    event = NextJournalEvent(event->sequence);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->fileName, "sw000a");
    EXPECT_STREQ(event->newFileName, "sw000b");
    event = NextJournalEvent(event->sequence);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(JournalKindWord(event->kind), "failed");
    EXPECT_EQ(event->error, 221);
    EXPECT_EQ(NextJournalEvent(event->sequence), nullptr);
}

TEST(JobJournal, TheOldestKeptFollowsWhatHasLeft) {
    ULONG seen = LatestJournalSequence();
    for (int n = 0; n < JOURNAL_EVENTS + 10; ++n) RecordJobEvent(JOURNAL_PRINTED, ("sw" + std::to_string(n)).c_str());
    const JournalEvent* event = NextJournalEvent(seen);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->sequence, seen + 11);
    EXPECT_STREQ(event->fileName, "sw10");
    // A name longer than a spool name is cut, never run past.
    RecordJobEvent(JOURNAL_REMOVED, std::string(100, 'x').c_str());
    EXPECT_EQ(std::string(NextJournalEvent(LatestJournalSequence() - 1)->fileName).size(), SPOOL_NAME_SIZE - 1u);
}

}  // namespace
