// After a crash the index is gone or older than the drawer, and the queue
// comes back from a scan of the spool files: it must come back in the
// order the jobs were printed, not in the order of their names.
#include <gtest/gtest.h>

#include <sstream>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class CrashOrder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        setenv("SPOOLSTEWARD_REQUESTER_TIMEOUT", "0", 1);
    }
    void TearDown() override { unsetenv("SPOOLSTEWARD_REQUESTER_TIMEOUT"); }

    // Starts the program, with new jobs stopped so that they stay queued,
    // and waits until it captures.
    void Start(ProgramProcess& program) {
        ASSERT_TRUE(program.Start({"PAUSED=YES"}));
        ASSERT_TRUE(program.WaitUntilRunning()) << program.Errors();
        ASSERT_TRUE(program.WaitFor([this] { return spoolctl_run::Captures(root_); })) << program.Errors();
    }

    // The file names of the index's job lines, in their order.
    std::vector<std::string> IndexNames() {
        std::vector<std::string> names;
        std::istringstream index(HostFileContents(drawer_ / ".index"));
        std::string line;
        std::getline(index, line);  // the header
        while (std::getline(index, line)) {
            if (line.size() > 1 && line[0] == '"') names.push_back(line.substr(1, line.find('"', 1) - 1));
        }
        return names;
    }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
    const std::filesystem::path drawer_ = root_ / "T" / "spool";
};

TEST_F(CrashOrder, TheScanAfterACrashKeepsThePrintOrder) {
    const std::vector<std::string> jobs = {"zulu", "yankee", "xray", "whiskey", "victor"};
    // Files that are no spool files hold the low numbers of each name, so
    // that each job takes a lower number than the one before: the names
    // sort against the print order.
    const size_t count = jobs.size();
    std::vector<std::string> printed;
    for (size_t i = 0; i < count; ++i) {
        for (size_t held = 0; held + 1 + i < count; ++held) {
            StoreHostFile(drawer_ / ("sw00" + std::to_string(held) + jobs[i]), "no spool file");
        }
        printed.push_back("sw00" + std::to_string(count - 1 - i) + jobs[i]);
    }
    {
        ProgramProcess program(root_);
        ASSERT_NO_FATAL_FAILURE(Start(program));
        for (const std::string& job : jobs) {
            std::filesystem::path data = root_ / (job + ".txt");
            StoreHostFile(data, "a page of " + job + "\n");
            spoolctl_run::Result result = spoolctl_run::Run(root_, {"print", "--name", job, data.string()});
            ASSERT_EQ(result.code, 0) << result.errors;
        }
        for (const std::string& name : printed) ASSERT_TRUE(std::filesystem::exists(drawer_ / name)) << name;
        program.Signal(SIGKILL);  // a crash: nothing is saved
        program.Wait();
    }
    std::filesystem::remove(drawer_ / ".index");

    ProgramProcess program(root_);
    ASSERT_NO_FATAL_FAILURE(Start(program));
    // The scan saves the queue it found at once.
    ASSERT_TRUE(program.WaitFor([&] { return IndexNames().size() == count; })) << program.Errors();
    EXPECT_EQ(IndexNames(), printed);
    program.Signal(SIGINT);
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
