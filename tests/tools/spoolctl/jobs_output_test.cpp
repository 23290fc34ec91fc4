// `spoolctl jobs` on the terminal and as JSON: the machine's Latin-1 names
// come out as UTF-8, names that came from the host in UTF-8 stay, and the
// table's columns line up by characters, not bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "queue_commands.h"
#include "support/json_reader.h"

namespace {

const std::string kAnswer =
    "1\tCaf\xe9\tsw000Caf\xe9\t1\t5\tToday 10:00:00\tpaused\n"
    "2\t\xc3\x9c"
    "ber\tsw000\xc3\x9c"
    "ber\t1\t5\tToday 10:00:01\tpaused\n"
    "3\tPlain\tsw000Plain\t1\t5\tToday 10:00:02\tpaused";

// The same queue as the bridge relays `jobs long`, with each job's owner
// last, the marker at its end.
const std::string kLongAnswer =
    "1\tCaf\xe9\tsw000Caf\xe9\t1\t5\tToday 10:00:00\tpaused\t4711\t17900 600 0\tann\n"
    "2\t\xc3\x9c"
    "ber\tsw000\xc3\x9c"
    "ber\t1\t5\tToday 10:00:01\tpaused\t4712\t17900 600 50\tJ\xc3\xbcrgen\n"
    "3\tPlain\tsw000Plain\t1\t5\tToday 10:00:02\tpaused\t4713\t17900 600 100\t\n"
    "4\t<< Next Job >>\t\t1\t0\t\tmarker active\t0\t\t";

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
    ASSERT_TRUE(JsonReader::Read(spoolctl::JobsJson(kLongAnswer), &jobs));
    ASSERT_EQ(jobs.items.size(), 4u);
    EXPECT_EQ(jobs.items[0]["name"].text, "Caf\xc3\xa9");
    EXPECT_EQ(jobs.items[0]["file"].text, "sw000Caf\xc3\xa9");
    EXPECT_EQ(jobs.items[1]["name"].text,
              "\xc3\x9c"
              "ber");
}

// Each job carries its stable id and its creation date in ISO 8601 with
// the host's offset; the marker has neither.
// The owner is the submitting user where the job keeps one, else null.
TEST(JobsOutput, TheJsonHasTheOwnerWhereKnown) {
    JsonValue jobs;
    ASSERT_TRUE(JsonReader::Read(spoolctl::JobsJson(kLongAnswer), &jobs));
    ASSERT_EQ(jobs.items.size(), 4u);
    EXPECT_EQ(jobs.items[0]["owner"].text, "ann");
    EXPECT_EQ(jobs.items[1]["owner"].text, "J\xc3\xbcrgen");
    EXPECT_TRUE(jobs.items[2]["owner"].kind == JsonValue::kNull);
    EXPECT_TRUE(jobs.items[3]["owner"].kind == JsonValue::kNull);
}

TEST(JobsOutput, TheJsonHasAStableIdAndAnIsoCreationDate) {
    const char* oldZone = getenv("TZ");
    std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "CET-1", 1);
    tzset();
    JsonValue jobs;
    ASSERT_TRUE(JsonReader::Read(spoolctl::JobsJson(kLongAnswer), &jobs));
    EXPECT_EQ(jobs.items[0]["id"].number, 4711);
    EXPECT_EQ(jobs.items[1]["created"].text, "2027-01-04T10:00:01+01:00");  // day 17900 is 4 January 2027
    EXPECT_TRUE(jobs.items[3]["id"].kind == JsonValue::kNull);
    EXPECT_TRUE(jobs.items[3]["created"].kind == JsonValue::kNull);
    struct {
        const char* stamp;
        const char* iso;
    } cases[] = {{"0 0 0", "1978-01-01T00:00:00+01:00"},
                 {"17900 1439 2999", "2027-01-04T23:59:59+01:00"},
                 {"17900 1440 0", ""},
                 {"-1 0 0", ""},
                 {"17900 600", ""},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(spoolctl::IsoDate(c.stamp), c.iso) << c.stamp;
    if (oldZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
