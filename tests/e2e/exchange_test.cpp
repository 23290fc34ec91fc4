// The commodities exchange from the host, through the real binaries:
// spoolctl lists Spoolsteward's broker, Disable sends printer output
// straight to the port while Enable brings the spooling back, Show and
// Hide open and close the window, and Kill quits the idle program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        ASSERT_TRUE(machine_.Start({"PAUSED=YES", "CX_POPUP=NO"}));
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    }

    // spoolctl's standard output for `args`, which must succeed.
    std::string Output(const std::vector<std::string>& args) {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root_));
        EXPECT_TRUE(spoolctl->Start(args, "/dev/null"));
        spoolctl_run::Result result = spoolctl_run::Finish(*spoolctl);
        EXPECT_EQ(result.code, 0) << result.errors;
        return spoolctl->Output();
    }
    void Send(const std::string& command) { Output({"exchange", command, "Spoolsteward"}); }
    // Whether the main window is open: the machine lists it among its windows.
    bool WindowShown() { return Output({"windows"}).find("Spoolsteward") != std::string::npos; }
    void Print(const std::string& data) {
        std::string file = (std::filesystem::path(root_) / "letter.txt").string();
        StoreHostFile(file, data);
        spoolctl_run::Result result = spoolctl_run::Run(root_, {"print", "--name", "Letter", file});
        EXPECT_EQ(result.code, 0) << result.errors;
    }
    bool Spooled(const std::string& name) const { return std::filesystem::exists(root_ + "/T/spool/" + name); }
    std::string AtPort() const { return HostFileContents(root_ + "/Output/parallel0"); }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    ProgramProcess machine_{root_};
};

TEST_F(Exchange, ListsSpoolstewardWithItsTitleAndDescription) {
    EXPECT_EQ(Output({"exchange"}), "Spoolsteward [active] \" Spoolsteward 39.3\" \"Printer spooler\"\n");
    spoolctl_run::Result unknown = spoolctl_run::Run(root_, {"exchange", "show", "NoSuchBroker"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_EQ(unknown.errors, "spoolctl: no broker named \"NoSuchBroker\"\n");
}

TEST_F(Exchange, DisableSendsPrintsStraightToThePortAndEnableSpoolsAgain) {
    Send("disable");
    EXPECT_EQ(Output({"exchange"}), "Spoolsteward [inactive] \" Spoolsteward 39.3\" \"Printer spooler\"\n");
    Print("straight");
    EXPECT_EQ(AtPort(), "straight");
    EXPECT_FALSE(Spooled("sw000Letter"));
    Send("enable");
    Print("spooled");
    EXPECT_TRUE(Spooled("sw000Letter"));
    EXPECT_EQ(AtPort(), "straight");  // paused: the job waits in the queue
}

TEST_F(Exchange, ShowOpensTheWindowHideClosesItAndKillQuits) {
    EXPECT_FALSE(WindowShown()) << Output({"windows"});
    Send("show");
    EXPECT_TRUE(machine_.WaitFor([this] { return WindowShown(); }));
    Send("hide");
    EXPECT_TRUE(machine_.WaitFor([this] { return !WindowShown(); }));
    Send("kill");
    ASSERT_TRUE(Within(20, [&] { return machine_.Ended(); }));
    EXPECT_EQ(machine_.ExitCode(), 0);
}

}  // namespace
