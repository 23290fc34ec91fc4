// BUFFERSIZE through the real binary: a buffer the machine could not
// allocate twice per open file is refused at start with a fatal end that
// names the setting and its limit.
#include <gtest/gtest.h>

#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class BufferSize : public ::testing::TestWithParam<const char*> {
protected:
    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
};

TEST_P(BufferSize, TooLargeEndsTheStart) {
    ProgramProcess program(root_ / "machine");
    ASSERT_TRUE(program.Start({std::string("BUFFERSIZE=") + GetParam()}));
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);
    EXPECT_NE(program.Output().find("Spoolsteward: BUFFERSIZE is larger than its limit of 67108864 bytes\n"),
              std::string::npos)
        << program.Output() << program.Errors();
}

// 2,147,479,553 and above wrapped the two buffers' size in 32 bits.
INSTANTIATE_TEST_SUITE_P(Sizes, BufferSize, ::testing::Values("67108865", "2147479553", "2147483647"));

TEST(BufferSizeLimit, TheLargestAllowedStarts) {
    TempRoot temp;
    ProgramProcess program(temp.Path() / "machine");
    ASSERT_TRUE(program.Start({"BUFFERSIZE=67108864"}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(temp.Path() / "machine"); })) << program.Errors();
    program.Signal(SIGINT);
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
