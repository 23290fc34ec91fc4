// The IPP printer of the real Spoolsteward binary against its peers:
// CUPS's own conformance tests (ipptool with ipp-2.0.test) pass, and a
// CUPS of the test's own sets up a driverless queue on it (lpadmin -m
// everywhere), through which lp prints; while the job is held in
// Spoolsteward's queue, lpstat lists it, and cancel takes it out of
// Spoolsteward's queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/host_file.h"
#include "support/lpd_client.h"
#include "support/private_cups.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

const char ipptool[] = "/usr/bin/ipptool";
const char ippTests[] = "/usr/share/cups/ipptool";
const std::string kPage =
    "%!PS-Adobe-3.0\n%%Title: Peer Page\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
    "/Helvetica findfont 24 scalefont setfont 72 720 moveto (Peer Page) show showpage\n%%EOF\n";

class IppPeers : public ::testing::Test {
protected:
    void Boot(std::vector<std::string> options = {}) {
        ASSERT_FALSE(root_.empty());
        std::filesystem::create_directories(root_ + "/Env/Sys");
        std::ofstream(root_ + "/Env/Sys/printer.prefs") << "type postscript\n";
        std::ofstream(root_ + "/host.conf")
            << "[parallel.device]\nunit0 = file:Output/par0\n[bridge]\nippport = " << port_ << "\n";
        ASSERT_TRUE(machine_.Start(options));
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
        StoreHostFile(page_, kPage);
    }

    std::string Uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }
    std::string Printed() const { return HostFileContents(root_ + "/Output/par0"); }

    // The lines `spoolctl jobs` prints.
    std::string Jobs() {
        std::unique_ptr<ProgramProcess> jobs(spoolctl_run::New(root_));
        if (!jobs->Start({"jobs"}, "/dev/null") || jobs->ExitCode() != 0) return "";
        return jobs->Output();
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    const std::string page_ = root_ + "/page.ps";
    const int port_ = FreeLoopbackPort();
    ProgramProcess machine_{root_};
};

TEST_F(IppPeers, IpptoolsIpp20TestsPass) {
    if (!std::filesystem::exists(ipptool)) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
    Boot();
    // Its output goes to the test's root, where runs side by side keep theirs apart.
    ProgramProcess tool(root_, ipptool, "ipptool-");
    ASSERT_TRUE(
        tool.Start({"-V", "2.0", "-t", "-f", page_, Uri(), std::string(ippTests) + "/ipp-2.0.test"}, "/dev/null"));
    EXPECT_EQ(tool.ExitCode(), 0) << tool.Output() << tool.Errors() << machine_.Errors();
    EXPECT_EQ(tool.Output().find("[FAIL]"), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find("[PASS]"), std::string::npos) << tool.Output();
}

class CupsOnIpp : public IppPeers {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(PrivateCups::kDaemon))
            GTEST_SKIP() << "cupsd is not installed (Debian's cups package)";
        Boot({"PAUSED=YES"});  // jobs stay in Spoolsteward's queue until released
        ASSERT_TRUE(cups_.Start()) << cups_.ErrorLog();
        int code = -1;
        std::string output = cups_.Run("lpadmin", {"-p", "spoolsteward", "-E", "-v", Uri(), "-m", "everywhere"}, &code);
        ASSERT_EQ(code, 0) << output << cups_.ErrorLog() << machine_.Errors();
    }

    // The CUPS job's id that lp printed.
    std::string Print() {
        int code = -1;
        std::string output = cups_.Run("lp", {"-d", "spoolsteward", "-t", "Peer Page", page_}, &code);
        EXPECT_EQ(code, 0) << output;
        size_t id = output.find("spoolsteward-");
        return id == std::string::npos ? "" : output.substr(id, output.find(' ', id) - id);
    }

    PrivateCups cups_;
};

TEST_F(CupsOnIpp, LpReachesThePrinterOnceReleased) {
    ASSERT_FALSE(Print().empty());
    ASSERT_TRUE(machine_.WaitFor([&] { return Jobs().find("Peer Page") != std::string::npos; }, 60))
        << cups_.ErrorLog() << machine_.Errors();
    ASSERT_EQ(spoolctl_run::Run(root_, {"job", "1", "activate"}).code, 0);
    ASSERT_TRUE(machine_.WaitFor([&] { return Printed().find("(Peer Page) show") != std::string::npos; }, 60))
        << machine_.Errors() << cups_.ErrorLog();
    // CUPS hears that it printed.
    ASSERT_TRUE(
        machine_.WaitFor([&] { return cups_.Run("lpstat", {"-o"}).find("spoolsteward-") == std::string::npos; }, 60))
        << cups_.Run("lpstat", {"-o"}) << cups_.ErrorLog();
}

TEST_F(CupsOnIpp, AJobHeldInSpoolstewardIsListedAndCancelRemovesIt) {
    std::string job = Print();
    ASSERT_FALSE(job.empty());
    ASSERT_TRUE(machine_.WaitFor([&] { return Jobs().find("Peer Page") != std::string::npos; }, 60))
        << cups_.ErrorLog() << machine_.Errors();
    EXPECT_NE(cups_.Run("lpstat", {"-o"}).find(job), std::string::npos);
    int code = -1;
    std::string output = cups_.Run("cancel", {job}, &code);
    ASSERT_EQ(code, 0) << output;
    ASSERT_TRUE(machine_.WaitFor([&] { return Jobs().find("Peer Page") == std::string::npos; }, 60))
        << Jobs() << cups_.ErrorLog() << machine_.Errors();
    EXPECT_EQ(Printed(), "");
}

}  // namespace
