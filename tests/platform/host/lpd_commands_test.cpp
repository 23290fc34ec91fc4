// LPD's command lines: the daemon commands and the subcommands of
// "receive a printer job", and the lines that are not LPD's.
#include "host/lpd_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test walks a table of raw command lines through one parser, ParseDaemonCommand or
// ParseSubcommand, and compares what it fills in with the row. The line's first byte is the code
// and the rest is text, so the rows write that byte as a hex escape. Each row gets fresh output
// objects, so nothing carries over from one line to the next.
TEST(LpdCommands, DaemonCommandsGiveCodeQueueAndOperands) {
    struct Case {
        std::string line;
        bool ok;
        int code;
        const char* queue;
        std::vector<std::string> operands;
    };
    // Tabs and runs of blanks separate words just as one blank does: "lp\t12  13" gives queue "lp"
    // and operands "12" and "13", with no empty operand between them. A code without a queue is
    // refused, even when blanks follow it.
    const Case cases[] = {
        {"\x01spoolsteward", true, lpd::kPrintWaitingJobs, "spoolsteward", {}},
        {"\x02spoolsteward", true, lpd::kReceiveJob, "spoolsteward", {}},
        {"\x03lp ann bob", true, lpd::kSendQueueShort, "lp", {"ann", "bob"}},
        {"\x04lp\t12  13", true, lpd::kSendQueueLong, "lp", {"12", "13"}},
        {"\x05lp root 7", true, lpd::kRemoveJobs, "lp", {"root", "7"}},
        {"", false, 0, "", {}},
        {"\x02", false, 0, "", {}},
        {"\x02  ", false, 0, "", {}},
        {"\x06lp", false, 0, "", {}},
        {"GET / HTTP/1.0", false, 0, "", {}},
    };
    for (const Case& c : cases) {
        lpd::DaemonCommand command;
        ASSERT_EQ(lpd::ParseDaemonCommand(c.line, &command), c.ok) << c.line;
        // A refused line is checked by the return value alone; the other columns of its row are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(command.code, c.code) << c.line;
        EXPECT_EQ(command.queue, c.queue) << c.line;
        EXPECT_EQ(command.operands, c.operands) << c.line;
    }
}

TEST(LpdCommands, SubcommandsGiveTheFileCountAndName) {
    struct Case {
        std::string line;
        int code;  // 0: refused
        uint64_t count;
        const char* name;
        const char* error;
    };
    // The literals are split after the code because a hex escape takes in every hex digit that
    // follows: "\x02123" would be one escape, not code 2 and "123". A count may have eighteen
    // digits; 1000000000000000000, with nineteen, is refused although uint64_t could hold it.
    const Case cases[] = {
        {"\x01", lpd::kAbortJob, 0, "", ""},
        {"\x02"
         "123 cfA001host",
         lpd::kReceiveControlFile, 123, "cfA001host", ""},
        {"\x03"
         "0 dfA001host",
         lpd::kReceiveDataFile, 0, "dfA001host", ""},
        {"\x03"
         "999999999999999999 dfA",
         lpd::kReceiveDataFile, 999999999999999999ULL, "dfA", ""},
        {"\x03"
         "1000000000000000000 dfA",
         0, 0, "", "the data file's line is not \"COUNT NAME\""},
        {"\x03"
         "12",
         0, 0, "", "the data file's line is not \"COUNT NAME\""},
        {"\x02"
         "-1 cfA",
         0, 0, "", "the control file's line is not \"COUNT NAME\""},
        {"\x03"
         "12 dfA extra",
         0, 0, "", "the data file's line is not \"COUNT NAME\""},
        {"\x04"
         "12 dfA",
         0, 0, "", "an unknown subcommand"},
        {"", 0, 0, "", "an unknown subcommand"},
    };
    for (const Case& c : cases) {
        lpd::Subcommand subcommand;
        std::string error;
        bool ok = lpd::ParseSubcommand(c.line, &subcommand, &error);
        // Code 0 doubles as the expected refusal, so no accepted row may use it.
        EXPECT_EQ(ok, c.code != 0) << c.line;
        if (!ok) {
            EXPECT_EQ(error, c.error) << c.line;
            continue;
        }
        EXPECT_EQ(subcommand.code, c.code) << c.line;
        EXPECT_EQ(subcommand.count, c.count) << c.line;
        EXPECT_EQ(subcommand.name, c.name) << c.line;
    }
}

}  // namespace
