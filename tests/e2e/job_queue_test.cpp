// The queue across runs of the real binary: spool files found by the scan
// at the first start, the index written by the scan and again at quit,
// and a rescan after a spool file was deleted while the program was down.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <chrono>
#include <filesystem>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/temp_root.h"

namespace {

class JobQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        std::filesystem::create_directories(drawer_);
        setenv("SPOOLSTEWARD_REQUESTER_TIMEOUT", "0", 1);
    }
    void TearDown() override { unsetenv("SPOOLSTEWARD_REQUESTER_TIMEOUT"); }

    // A spool file as the program leaves it: data and its file comment.
    bool MakeSpoolFile(const std::string& name, const std::string& data, const std::string& comment) {
        std::ofstream(drawer_ / name, std::ios::binary) << data;
        return setxattr((drawer_ / name).c_str(), "user.xdg.comment", comment.data(), comment.size(), 0) == 0;
    }
    std::string Index() { return HostFileContents(drawer_ / ".index"); }
    // Runs the program until the index holds `expected` and not
    // `absent`, then quits it.
    void RunUntilIndexHas(const std::string& expected, const std::string& absent = "\n\n") {
        ProgramProcess program(root_ / "machine");
        ASSERT_TRUE(program.Start({"SPOOLDRAWER=" + drawer_.string()}));
        ASSERT_TRUE(program.WaitFor([&] {
            std::string index = Index();
            return index.find(expected) != std::string::npos && index.find(absent) == std::string::npos;
        })) << Index()
            << program.Errors();
        program.Signal(SIGINT);
        int status = program.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
    const std::filesystem::path drawer_ = root_ / "queue";
};

TEST_F(JobQueue, ScannedSavedAtQuitAndRescannedAfterAHandDeletion) {
    if (!MakeSpoolFile("sw000first", "hello", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 2") ||
        !MakeSpoolFile("sw001second", "abc", "RAWPRINTERDATA LOCKED")) {
        GTEST_SKIP() << "no extended attributes here";
    }
    std::ofstream(drawer_ / "notes.txt") << "not a spool file";
    RunUntilIndexHas("\"sw001second\" SIZE 3 PRINTCOUNT 1 UNIT 0 LOCKED DAYS ");
    std::string index = Index();
    EXPECT_EQ(index.rfind("SPOOLSTEWARD INDEX FILE - DO NOT EDIT !!!\n", 0), 0u) << index;
    EXPECT_NE(index.find("\"sw000first\" SIZE 5 PRINTCOUNT 2 UNIT 0 DAYS "), std::string::npos) << index;
    EXPECT_FALSE(std::filesystem::exists(drawer_ / ".index.new"));

    std::filesystem::remove(drawer_ / "sw000first");
    // The deletion may follow the index saved at the quit within one tick of
    // the platform's dates; by hand it comes later, as the drawer then says.
    std::filesystem::last_write_time(drawer_, std::filesystem::last_write_time(drawer_ / ".index") +
                                                  std::chrono::seconds(1));
    RunUntilIndexHas("\"sw001second\" SIZE 3 PRINTCOUNT 1 UNIT 0 LOCKED DAYS ", "sw000first");
}

}  // namespace
