// The job-name command in the host's data: a UTF-8 name is made Latin-1
// in place and kept for the host where Latin-1 cannot hold it; any other
// data stays as it came.
#include "host/job_name_command.h"

#include <gtest/gtest.h>

namespace {

const std::string nul(1, '\0');

TEST(JobNameCommand, AUtf8NameCrossesTheBorderAndTheRestStays) {
    struct Case {
        std::string data, sent, hostName;
    } cases[] = {
        {"@{SWCMD:NAMEJOB/Gr\xC3\xBC\xC3\x9F" "e}" + nul + "page", "@{SWCMD:NAMEJOB/Gr\xFC\xDF" "e}" + nul + "page", ""},
        {"@{swcmd:namejob/\xE6\x97\xA5 Report}" + nul + "x", "@{swcmd:namejob/? Report}" + nul + "x",
         "\xE6\x97\xA5 Report"},
        {"@{SWCMD:NAMEJOB/Gr\xFC\xDF}" + nul + "page", "@{SWCMD:NAMEJOB/Gr\xFC\xDF}" + nul + "page", ""},  // Latin-1
        {"@{SWCMD:NAMEJOB/Plain}" + nul, "@{SWCMD:NAMEJOB/Plain}" + nul, ""},
        {"@{SWCMD:NAMEJOB/\xC3\xBC no end}", "@{SWCMD:NAMEJOB/\xC3\xBC no end}", ""},  // no NUL: no command here
        {"%!PS \xC3\xBC" + nul, "%!PS \xC3\xBC" + nul, ""},
        {"@{SWCMD:NAME", "@{SWCMD:NAME", ""},
    };
    for (const Case& c : cases) {
        std::string data = c.data;
        ULONG size = static_cast<ULONG>(data.size());
        EXPECT_EQ(bridge::TakeHostJobNameCommand(reinterpret_cast<UBYTE*>(data.data()), &size), c.hostName) << c.data;
        EXPECT_EQ(data.substr(0, size), c.sent);
    }
}

}  // namespace
