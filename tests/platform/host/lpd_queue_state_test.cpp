// The queue as LPD clients are shown it: the program's listing in columns,
// short or long, and an empty queue.
#include "host/lpd_queue_state.h"

#include <gtest/gtest.h>

namespace {

// As the relay gives `jobs long`: id, creation date and owner last.
const char listing[] =
    "1\tQuarterly Report\tsw000Quarterly Report\t1\t11\t20-Dec-26 23:00:05\tactive printing\t7\t17900 0 0\tann\n"
    "2\t---- next job ----\t\t0\t0\t\tmarker paused\t0\t\t\n"
    "3\tLetter\tsw000Letter\t2\t4096\t20-Dec-26 23:01:00\tpaused locked\t9\t17900 1 0\t";

// Fields are split at single tabs, so empty ones still count: the second row's missing owner comes
// out as "-". The third row ends without a newline and must be listed all the same.
TEST(LpdQueueState, ShortFormGivesPositionOwnerNameSizeAndState) {
    EXPECT_EQ(lpd::FormatQueueState(listing, false),
              "1   ann        Quarterly Report                  11 bytes        active printing\n"
              "2   -          ---- next job ----                0 bytes         marker paused\n"
              "3   -          Letter                            4096 bytes      paused locked\n");
}

// An empty spool file name still fills its column, but an empty date takes no room: "marker
// paused" follows the size column directly. One copy is "1 copy", any other count "copies". The id
// and creation date appear in neither form.
TEST(LpdQueueState, LongFormGivesEveryField) {
    EXPECT_EQ(lpd::FormatQueueState(listing, true),
              "1   ann        Quarterly Report                  sw000Quarterly Report                 1 copy      "
              "11 bytes        20-Dec-26 23:00:05  active printing\n"
              "2   -          ---- next job ----                                                      0 copies    "
              "0 bytes         marker paused\n"
              "3   -          Letter                            sw000Letter                           2 copies    "
              "4096 bytes      20-Dec-26 23:01:00  paused locked\n");
}

TEST(LpdQueueState, NamesAreUtf8InColumnsOfCharacters) {
    // "Jürgen" is 7 bytes but 6 characters, so 5 spaces fill its column of 11; padding by bytes
    // would give 4.
    EXPECT_EQ(lpd::FormatQueueState("1\tM\xC3\xBCller\tsw000M\xC3\xBCller\t1\t5\t\tactive\t1\t\tJ\xC3\xBCrgen", false),
              "1   J\xC3\xBCrgen     M\xC3\xBCller                            5 bytes         active\n");
    // Two characters of three bytes each count as 2 columns, leaving 32 spaces of the name's 34.
    EXPECT_EQ(lpd::FormatQueueState("1\t\xE6\x97\xA5\xE6\x9C\xAC\tsw000??\t1\t5\t\tactive\t1\t\t", false),
              "1   -          \xE6\x97\xA5\xE6\x9C\xAC                                5 bytes         active\n");
}

TEST(LpdQueueState, AnEmptyQueueHasNoEntries) {
    EXPECT_EQ(lpd::FormatQueueState("", false), "no entries\n");
    EXPECT_EQ(lpd::FormatQueueState("", true), "no entries\n");
}

}  // namespace
