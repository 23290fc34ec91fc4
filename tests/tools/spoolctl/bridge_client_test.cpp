// Why spoolctl reached no machine: none runs, or its socket is another
// user's.
#include "bridge_client.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(BridgeClient, APermissionRefusalIsNotCalledAMachineThatDoesNotRun) {
    for (int error : {ENOENT, ECONNREFUSED}) {
        EXPECT_EQ(spoolctl::WhyNotConnected(error, "/r"), "no Spoolsteward runs for /r") << error;
    }
    for (int error : {EACCES, EPERM}) {
        std::string why = spoolctl::WhyNotConnected(error, "/r");
        EXPECT_EQ(why.rfind("the Spoolsteward of /r cannot be reached: ", 0), 0u) << why;
        EXPECT_EQ(why.find("no Spoolsteward runs"), std::string::npos) << why;
    }
}

}  // namespace
