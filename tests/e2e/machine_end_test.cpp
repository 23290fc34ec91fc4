// The real binary ends, whatever its prints wait for: a program start that
// fails ends the process with a print held for it, and a quit ends it with
// a print stuck at an off-line printer; each print's client is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

const char* shutDownText = "the machine shut down before the job was done";

class MachineEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        StoreHostFile(root_ + "/host.conf", "[parallel.device]\nunit1 = simulated\n");
        StoreHostFile(root_ + "/data.txt", "a page for an off-line printer\n");
    }

    void StartMachine(const std::vector<std::string>& options) {
        ASSERT_TRUE(machine_.Start(options));
        ASSERT_TRUE(machine_.WaitFor([this] { return std::filesystem::exists(root_ + "/spoolsteward.sock"); }))
            << machine_.Errors();
        ASSERT_EQ(spoolctl_run::Run(root_, {"printer", "--device", "parallel.device", "--unit", "1", "offline"}).code,
                  0);
    }

    // A print straight to the off-line printer, left running; its client
    // process in the machine is named "Stuck".
    void StartPrint() {
        print_.reset(spoolctl_run::New(root_));
        EXPECT_TRUE(print_->Start(
            {"print", "--name", "Stuck", "--device", "parallel.device", "--unit", "1", root_ + "/data.txt"}));
    }

    // Whether the print's process runs in the machine: a break reaches it
    // (a held print only wakes and waits on).
    bool PrintRuns() { return spoolctl_run::Run(root_, {"break", "Stuck", "D"}).code == 0; }

    // What `spoolctl requester` lists.
    std::string Requesters() {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root_));
        if (!spoolctl->Start({"requester"})) return "";
        spoolctl->Wait();
        return spoolctl->Output();
    }

    // The machine ends within a bound, so a hang fails instead of waiting.
    void ExpectMachineEnds() {
        EXPECT_TRUE(Within(30, [this] { return machine_.Ended(); })) << "the machine did not end";
        spoolctl_run::Result result = spoolctl_run::Finish(*print_);
        EXPECT_NE(result.code, 0);
        EXPECT_NE(result.errors.find(shutDownText), std::string::npos) << result.errors;
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    ProgramProcess machine_{root_};
    std::unique_ptr<ProgramProcess> print_;
};

TEST_F(MachineEnd, AFailedStartEndsTheProcessWithAPrintHeldForIt) {
    StartMachine({"SPOOLDRAWER=/nonexistent/a/b"});
    ASSERT_TRUE(machine_.WaitFor([this] { return !Requesters().empty(); })) << machine_.Errors();
    StartPrint();  // while the start-up's error requester waits
    // Answered before the print's process is in the machine, the machine
    // may end before the print has reached it.
    ASSERT_TRUE(machine_.WaitFor([this] { return PrintRuns(); })) << machine_.Errors();
    spoolctl_run::Result answered = spoolctl_run::Run(root_, {"requester", "answer", "0"});
    ASSERT_EQ(answered.code, 0) << answered.errors;
    ExpectMachineEnds();
}

TEST_F(MachineEnd, AQuitEndsTheProcessWithAPrintStuckAtThePrinter) {
    StartMachine({"PAUSED=YES"});
    ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    StartPrint();
    // Its process runs (a break reaches it); the data is small, so it is
    // at the printer in a moment. Caught sooner, it ends the same way.
    ASSERT_TRUE(machine_.WaitFor([this] { return PrintRuns(); })) << machine_.Errors();
    machine_.Signal(SIGTERM);
    ExpectMachineEnds();
}

}  // namespace
