// The configuration file's reader, its rules as one table of files and
// the entries they give, and what is kept when the file cannot be read.
#include "printing/config_file.h"

#include <string>
#include <utility>
#include <vector>

#include "support/job_store_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The list and its count are globals of the reader, not members, so they would carry over from one
// test to the next if TearDown did not free the list.
class ConfigFileTest : public JobStoreTest {
protected:
    void TearDown() override {
        FreeCommandList();
        JobStoreTest::TearDown();
    }
    // Copies the list into pairs of name and command, in list order, so that a whole file compares
    // in one step. No list at all reads as no entries.
    static Entries Read() {
        Entries entries;
        if (!commandList) return entries;
        // The end of an Exec list is the node without a successor, so an empty list ends the loop
        // at once. The casts need the node to be the first member of CommandEntry.
        for (auto* c = reinterpret_cast<CommandEntry*>(commandList->mlh_Head); c->node.mln_Succ;
             c = reinterpret_cast<CommandEntry*>(c->node.mln_Succ)) {
            entries.emplace_back(c->name, c->command);
        }
        return entries;
    }
};

// The name also becomes the test's name, so it must be unique and made of letters and digits.
struct ReaderCase {
    const char* name;
    std::string text;
    Entries entries;
};

class ConfigReaderTest : public ConfigFileTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ConfigReaderTest, GivesTheEntriesOfTheFile) {
    const ReaderCase& c = GetParam();
    MakeFile("commands", c.text, nullptr);
    ASSERT_TRUE(ReadConfigFile("commands"));
    EXPECT_EQ(Read(), c.entries);
    EXPECT_EQ(commandCount, static_cast<LONG>(c.entries.size()));
}

const std::string k40(40, 'n');

// An entry ends at a newline after a colon. "Pre\nfix:1\n" has no colon in its first line, so
// "Pre" stays and "fix" joins it. A backslash drops the rest of its line with the newline, so
// "Form feed:" goes on with "12". Of 1100 sevens, 1024 stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigReaderTest,
    ::testing::Values(
        ReaderCase{"TwoEntriesBlanksKeptInNamesOnly",
                   "Reset:27,69\nTray 2: 27, 25, 50\n",
                   {{"Reset", "27,69"}, {"Tray 2", "27,25,50"}}},
        ReaderCase{
            "ACommentRunsToTheEndOfItsLine", "Reset:27,69 // ESC E\nFeed:12\n", {{"Reset", "27,69"}, {"Feed", "12"}}},
        ReaderCase{"ABackslashContinuesInTheNextLine", "Form feed:\\ anything\n12\n", {{"Form feed", "12"}}},
        ReaderCase{"ANameKeepsItsFirst30Characters", k40 + ":1\n", {{std::string(30, 'n'), "1"}}},
        ReaderCase{"ACommandKeepsIts1024Characters",
                   "Long:" + std::string(1100, '7') + "\n",
                   {{"Long", std::string(1024, '7')}}},
        ReaderCase{"TabsAreDroppedEverywhere", "\tTab\tbed:\t27\t,\t1\n", {{"Tabbed", "27,1"}}},
        ReaderCase{"FurtherColonsBelongToTheCommand", "Odd:1:2\n", {{"Odd", "1:2"}}},
        ReaderCase{"ASingleSlashIsACharacter", "A/B:1/2\n", {{"A/B", "1/2"}}},
        ReaderCase{"ALastLineWithoutNewlineIsNotTaken", "Reset:27\nFeed:12", {{"Reset", "27"}}},
        ReaderCase{"ALineWithoutColonStartsTheNextName", "Pre\nfix:1\n", {{"Prefix", "1"}}},
        ReaderCase{"ACommentLineAddsNothing", "// the printer\nReset:27\n", {{"Reset", "27"}}},
        ReaderCase{"AnEmptyFileGivesNoEntries", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The old list may be given up no earlier than the new file is open. The requester's answer is set
// before the call that asks for it.
TEST_F(ConfigFileTest, AMissingFileIsToldAndKeepsTheOldList) {
    MakeFile("commands", "Reset:27\n", nullptr);
    ASSERT_TRUE(ReadConfigFile("commands"));
    RequesterAnswers answers({0});
    EXPECT_FALSE(ReadConfigFile("missing"));
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Configfile error: object not found"});
    EXPECT_EQ(Read(), (Entries{{"Reset", "27"}}));
}

// The second read starts a fresh list and count: one entry, not two.
TEST_F(ConfigFileTest, ANewFileReplacesTheList) {
    MakeFile("one", "Reset:27\n", nullptr);
    MakeFile("two", "Feed:12\n", nullptr);
    ASSERT_TRUE(ReadConfigFile("one"));
    ASSERT_TRUE(ReadConfigFile("two"));
    EXPECT_EQ(Read(), (Entries{{"Feed", "12"}}));
    EXPECT_EQ(commandCount, 1);
}

}  // namespace
