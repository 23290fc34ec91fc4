// The real program binary: it starts, takes host signals as break signals
// of its main process, and ends with CTRL-C, returning 0.
#include <gtest/gtest.h>

#include "support/program_process.h"
#include "support/temp_root.h"

namespace {

TEST(HostEntry, BreakSignalsReachTheProgramAndCtrlCEndsIt) {
    TempRoot root;
    ASSERT_FALSE(root.Path().empty());
    ProgramProcess program(root.Path());
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    program.Signal(SIGUSR1);  // CTRL-E: the program goes on
    program.Signal(SIGUSR2);  // CTRL-F
    program.Signal(SIGINT);   // CTRL-C
    int status = program.Wait();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
