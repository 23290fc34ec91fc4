// spoolctl's display commands against the running program: an open
// requester is listed, the screen can be pictured, and the answer given
// through the bridge lets the program go on.
#include <gtest/gtest.h>

#include <fstream>

#include "support/program_process.h"
#include "support/temp_root.h"

namespace {

// Runs spoolctl for the machine at `machine` to its end; its exit code,
// and what it wrote to its standard output into `output` when given.
int RunSpoolctl(const std::filesystem::path& machine, const std::vector<std::string>& args,
                std::string* output = nullptr) {
    static int runs = 0;
    ProgramProcess spoolctl(machine, SPOOLCTL_BINARY, "spoolctl" + std::to_string(++runs) + "-");
    if (!spoolctl.Start(args)) return -1;
    int code = spoolctl.ExitCode();
    if (output) *output = spoolctl.Output();
    return code;
}

TEST(DisplayBridge, RequesterIsListedPicturedAndAnswered) {
    TempRoot temp;
    const std::filesystem::path& root = temp.Path();
    ASSERT_FALSE(root.empty());
    std::filesystem::path machine = root / "machine";
    ProgramProcess program(machine);
    ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + (root / "missing" / "queue").string()}));
    std::string listed;
    ASSERT_TRUE(program.WaitFor([&] { return RunSpoolctl(machine, {"requester"}, &listed) == 0 && !listed.empty(); }))
        << program.Errors();
    EXPECT_NE(listed.find("Spoolsteward: Cannot access SPOOLDRAWER: "), std::string::npos) << listed;
    EXPECT_NE(listed.find("[Continue]"), std::string::npos) << listed;

    std::filesystem::path picture = root / "screen.png";
    EXPECT_EQ(RunSpoolctl(machine, {"screenshot", picture.string()}), 0);
    std::ifstream png(picture, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    EXPECT_EQ(RunSpoolctl(machine, {"requester", "answer", "2"}), 1);  // no such button
    EXPECT_EQ(RunSpoolctl(machine, {"requester", "answer", "1"}), 0);  // its only button, from the left
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);  // the start failed
}

}  // namespace
