// spoolctl's display commands against the running program: an open
// requester is listed, the screen can be pictured, and the answer given
// through the bridge lets the program go on.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/program_process.h"

namespace {

std::string RunCommand(const std::string& command, int* code) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(DisplayBridge, RequesterIsListedPicturedAndAnswered) {
    char pattern[] = "/tmp/spoolsteward-display-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path root = pattern;
    setenv("SPOOLSTEWARD_ROOT", (root / "machine").c_str(), 1);
    {
        ProgramProcess program(root / "machine");
        ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + (root / "missing" / "queue").string()}));
        std::string spoolctl = std::string(SPOOLCTL_BINARY) + " ";
        int code = -1;
        std::string listed;
        ASSERT_TRUE(program.WaitFor([&] {
            listed = RunCommand(spoolctl + "requester 2>/dev/null", &code);
            return code == 0 && !listed.empty();
        })) << program.Errors();
        EXPECT_NE(listed.find("Spoolsteward: Cannot access SPOOLDRAWER: "), std::string::npos) << listed;
        EXPECT_NE(listed.find("[Continue]"), std::string::npos) << listed;

        std::filesystem::path picture = root / "screen.png";
        RunCommand(spoolctl + "screenshot " + picture.string(), &code);
        EXPECT_EQ(code, 0);
        std::ifstream png(picture, std::ios::binary);
        char magic[8] = {};
        png.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");

        RunCommand(spoolctl + "requester answer 7 2>/dev/null", &code);
        EXPECT_EQ(code, 1);  // no such button
        RunCommand(spoolctl + "requester answer 0", &code);
        EXPECT_EQ(code, 0);
        int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    unsetenv("SPOOLSTEWARD_ROOT");
    std::filesystem::remove_all(root);
}

}  // namespace
