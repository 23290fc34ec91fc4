// `spoolctl jobs` on the terminal and as JSON: the machine's Latin-1 names
// come out as UTF-8, names that came from the host in UTF-8 stay, and the
// table's columns line up by characters, not bytes.
#include <gtest/gtest.h>

#include "queue_commands.h"
#include "support/json_reader.h"

namespace {

const std::string kAnswer =
    "1\tCaf\xe9\tsw000Caf\xe9\t1\t5\tToday 10:00:00\tpaused\n"
    "2\t\xc3\x9c"
    "ber\tsw000\xc3\x9c"
    "ber\t1\t5\tToday 10:00:01\tpaused\n"
    "3\tPlain\tsw000Plain\t1\t5\tToday 10:00:02\tpaused";

TEST(JobsOutput, TheTableIsUtf8InCharacterColumns) {
    EXPECT_EQ(spoolctl::JobsTable(kAnswer),
              "POS  NAME   FILE        COPIES  SIZE  DATE            STATE\n"
              "1    Caf\xc3\xa9   sw000Caf\xc3\xa9   1       5     Today 10:00:00  paused\n"
              "2    \xc3\x9c"
              "ber   sw000\xc3\x9c"
              "ber   1       5     Today 10:00:01  paused\n"
              "3    Plain  sw000Plain  1       5     Today 10:00:02  paused\n");
}

TEST(JobsOutput, TheJsonNamesAreUtf8) {
    JsonValue jobs;
    ASSERT_TRUE(JsonReader::Read(spoolctl::JobsJson(kAnswer), &jobs));
    ASSERT_EQ(jobs.items.size(), 3u);
    EXPECT_EQ(jobs.items[0]["name"].text, "Caf\xc3\xa9");
    EXPECT_EQ(jobs.items[0]["file"].text, "sw000Caf\xc3\xa9");
    EXPECT_EQ(jobs.items[1]["name"].text,
              "\xc3\x9c"
              "ber");
}

}  // namespace
