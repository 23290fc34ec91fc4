// Start-up and its failures through the real binary: bad options, the
// spool drawer made when missing, and the requester when it cannot be
// made or names a file.
#include <gtest/gtest.h>

#include <fstream>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/temp_root.h"

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        setenv("SPOOLSTEWARD_REQUESTER_TIMEOUT", "0", 1);  // headless requesters answer at once
    }
    void TearDown() override { unsetenv("SPOOLSTEWARD_REQUESTER_TIMEOUT"); }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
};

TEST_F(Startup, UnknownKeywordIsReportedAndNothingIsCreated) {
    ProgramProcess program(root_ / "machine");
    ASSERT_TRUE(program.Start({"NOSUCHOPTION=1"}));
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);  // a fatal end is a failure to whoever started it
    std::string output = program.Output();
    EXPECT_EQ(output.rfind("Error parsing parameters: ", 0), 0u) << output;
    EXPECT_GT(output.size(), std::string("Error parsing parameters: ").size() + 1);
    EXPECT_FALSE(std::filesystem::exists(root_ / "machine" / "T" / "spool"));
}

TEST_F(Startup, MissingSpoolDrawerIsCreatedAndCtrlCEndsTheIdleProgram) {
    ProgramProcess program(root_ / "machine");
    std::filesystem::path drawer = root_ / "print queue";  // a blank survives the argument line
    ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + drawer.string()}));
    ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
    // The drawer is made before the main loop starts; wait until it is there
    // (a program that ended early never makes it).
    ASSERT_TRUE(program.WaitFor([&] { return std::filesystem::is_directory(drawer); })) << program.Errors();
    program.Signal(SIGINT);
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::is_directory(drawer));
    // Spool files hold other people's printouts: the drawer is the user's alone.
    EXPECT_EQ(std::filesystem::status(drawer).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST_F(Startup, DrawerWithoutParentGivesTheRequesterAndEnds) {
    ProgramProcess program(root_ / "machine");
    std::filesystem::path drawer = root_ / "missing" / "queue";
    ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + drawer.string()}));
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);
    std::string errors = program.Errors();
    EXPECT_NE(errors.find("requester \"Spoolsteward\": Cannot access SPOOLDRAWER: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("[Continue]"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(root_ / "missing"));
}

// A file is no drawer: spool files and the index cannot live in it.
TEST_F(Startup, SpoolDrawerNamingAFileGivesTheRequesterAndEnds) {
    ProgramProcess program(root_ / "machine");
    std::filesystem::path file = root_ / "queue";
    std::ofstream(file) << "a file, not a drawer";
    ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + file.string()}));
    ASSERT_TRUE(Within(20, [&] { return program.Ended(); })) << program.Errors();
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);
    std::string errors = program.Errors();
    EXPECT_NE(errors.find("requester \"Spoolsteward\": Cannot access SPOOLDRAWER: object is not of required type"),
              std::string::npos)
        << errors;
    EXPECT_EQ(HostFileContents(file), "a file, not a drawer");
}

// A hot key that cannot be made ends the start before anything else is
// set up, and the shell sees a failure.
TEST_F(Startup, AnUnparsableHotKeyEndsTheStartWithAFailure) {
    ProgramProcess program(root_ / "machine");
    ASSERT_TRUE(program.Start({"CX_POPKEY=shift alt nosuchkey"}));
    ASSERT_TRUE(Within(20, [&] { return program.Ended(); })) << program.Errors();
    int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 20);
    EXPECT_EQ(program.Output(), "");  // without a message
}

}  // namespace
