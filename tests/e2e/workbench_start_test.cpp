// spoolsteward --workbench: the program starts as from its icon. On a
// fresh root its drawer (PROGDIR:) is made with the icon the program ships
// with, the program runs on its defaults and ends cleanly, its start-up
// message taken back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class WorkbenchStart : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root_.empty()); }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
};

TEST_F(WorkbenchStart, FreshRootGetsTheProgramsDrawerWithItsIconAndTheProgramRunsAndEnds) {
    std::filesystem::path machine = root_ / "machine";
    ProgramProcess program(machine);
    ASSERT_TRUE(program.Start({"--workbench"}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    // It serves prints: the start-up got through with every option's default.
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine); })) << program.Errors();
    EXPECT_TRUE(std::filesystem::is_directory(machine / "T" / "spool"));
    // The icon that ships with the program, its tool types every setting's default.
    std::string icon = HostFileContents(machine / "Spoolsteward" / "Spoolsteward.info");
    EXPECT_EQ(icon, HostFileContents(std::filesystem::path(std::getenv("SPOOLSTEWARD_SOURCE")) / "program" /
                                     "Spoolsteward.info"));
    EXPECT_NE(icon.find("tooltype = APPICON=ACTIVE\n"), std::string::npos) << icon;
    EXPECT_EQ(std::filesystem::status(machine / "Spoolsteward").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();  // with the leak check: nothing of the start left
    EXPECT_EQ(program.Errors().find("still running"), std::string::npos) << program.Errors();
}

TEST_F(WorkbenchStart, AShellStartMakesTheIconToo) {
    std::filesystem::path machine = root_ / "machine";
    ProgramProcess program(machine);
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    ASSERT_TRUE(program.WaitFor([&] { return spoolctl_run::Captures(machine); })) << program.Errors();
    EXPECT_NE(HostFileContents(machine / "Spoolsteward" / "Spoolsteward.info").find("type = tool\n"),
              std::string::npos);
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
}

// The desktop launcher's start on a root whose machine runs: the program
// there shows its window, and the second start ends well.
TEST_F(WorkbenchStart, ASecondStartOnARunningRootShowsTheWindow) {
    std::filesystem::path machine = root_ / "machine";
    ProgramProcess first(machine);
    ASSERT_TRUE(first.Start({"CX_POPUP=NO"}));
    ASSERT_TRUE(first.WaitFor([&] { return spoolctl_run::Captures(machine); })) << first.Errors();
    auto windowShown = [&] {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(machine));
        if (!spoolctl->Start({"windows"}, "/dev/null")) return false;
        return spoolctl_run::Finish(*spoolctl).code == 0 &&
               spoolctl->Output().find("Spoolsteward") != std::string::npos;
    };
    ASSERT_FALSE(windowShown());
    ProgramProcess second(machine);
    ASSERT_TRUE(second.Start({"--workbench"}));
    EXPECT_EQ(second.ExitCode(), 0) << second.Errors();
    EXPECT_TRUE(first.WaitFor(windowShown)) << first.Errors();
    first.Signal(SIGINT);
    EXPECT_EQ(first.ExitCode(), 0) << first.Errors();
}

TEST_F(WorkbenchStart, TakesNoOtherArguments) {
    ProgramProcess program(root_ / "machine");
    ASSERT_TRUE(program.Start({"--workbench", "CX_POPUP=NO"}));
    EXPECT_EQ(program.ExitCode(), 20);
    EXPECT_EQ(program.Errors(), "Spoolsteward: --workbench takes no other arguments\n");
}

}  // namespace
