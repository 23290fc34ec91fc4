// Printing from Linux programs through CUPS into the real Spoolsteward
// binary: a CUPS of the test's own (a private configuration, served on a
// Unix socket of its own) with a raw socket queue on the machine's raw
// print port and an LPD queue on its LPD input. `lp` to each reaches the
// printer byte for byte, and the LPD job keeps the title given to lp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/host_file.h"
#include "support/lpd_client.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

const char cupsd[] = "/usr/sbin/cupsd";

// cupsd on a private configuration in a drawer of its own; every CUPS
// command the test runs talks to it through CUPS_SERVER.
class PrivateCups {
public:
    PrivateCups() {
        char pattern[] = "/tmp/spoolsteward-cups-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        // cupsd runs its backends as the user lp when it runs as root.
        chmod(dir_.c_str(), 0755);
        for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log"})
            std::filesystem::create_directory(dir_ / sub);
        std::ofstream(dir_ / "cupsd.conf") << "Listen " << Socket() << "\n"
                                           << "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                           << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                           << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           << "</Policy>\n";
        std::ofstream(dir_ / "cups-files.conf")
            << "ServerRoot " << (dir_ / "etc").string() << "\nRequestRoot " << (dir_ / "spool").string()
            << "\nCacheDir " << (dir_ / "cache").string() << "\nStateDir " << (dir_ / "state").string() << "\nTempDir "
            << (dir_ / "tmp").string() << "\nErrorLog " << (dir_ / "log/error_log").string() << "\nAccessLog "
            << (dir_ / "log/access_log").string() << "\nPageLog " << (dir_ / "log/page_log").string()
            << "\nServerBin /usr/lib/cups\n";
        setenv("CUPS_SERVER", Socket().c_str(), 1);
    }
    ~PrivateCups() {
        if (daemon_ && !daemon_->Ended()) {
            daemon_->Signal(SIGTERM);
            daemon_->Wait();
        }
        unsetenv("CUPS_SERVER");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Starts cupsd and waits until it answers; false when it does not.
    bool Start() {
        if (dir_.empty()) return false;
        daemon_ = std::make_unique<ProgramProcess>(dir_, cupsd, "cupsd-");
        if (!daemon_->Start({"-f", "-c", (dir_ / "cupsd.conf").string(), "-s", (dir_ / "cups-files.conf").string()}))
            return false;
        return daemon_->WaitFor([this] { return Run("lpstat", {"-r"}).find("is running") != std::string::npos; });
    }

    // Runs a CUPS command to its end; what it wrote, and its exit code in
    // *code.
    std::string Run(const std::string& command, const std::vector<std::string>& args, int* code = nullptr) {
        std::string path = "/usr/bin/" + command;
        if (!std::filesystem::exists(path)) path = "/usr/sbin/" + command;
        ProgramProcess process(dir_, path.c_str(), command + "-");
        int status = process.Start(args, "/dev/null") ? process.ExitCode() : -1;
        if (code) *code = status;
        return process.Output() + process.Errors();
    }

    std::string ErrorLog() const { return HostFileContents(dir_ / "log/error_log"); }

private:
    std::string Socket() const { return (dir_ / "cups.sock").string(); }

    std::filesystem::path dir_;
    std::unique_ptr<ProgramProcess> daemon_;
};

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(cupsd)) {
            GTEST_SKIP() << "cupsd is not installed (Debian's cups package; scripts/install-deps installs it)";
        }
        // Debian's lpd backend may be run by a cupsd of root alone.
        if (geteuid() != 0) GTEST_SKIP() << "CUPS's lpd backend needs a cupsd run by root (as CI runs)";
        ASSERT_FALSE(root_.empty());
        std::ofstream(root_ + "/host.conf")
            << "[parallel.device]\nunit0 = simulated\n[bridge]\nprintport = " << printPort_
            << "\nlpdport = " << lpdPort_ << "\n";
        ASSERT_TRUE(machine_.Start({}));
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
        ASSERT_TRUE(cups_.Start()) << cups_.ErrorLog();
    }

    // Adds the queue `name` for `uri`; its output on failure.
    void AddQueue(const std::string& name, const std::string& uri) {
        int code = -1;
        std::string output = cups_.Run("lpadmin", {"-p", name, "-E", "-v", uri}, &code);
        ASSERT_EQ(code, 0) << output << cups_.ErrorLog();
    }

    void Print(const std::string& queue, const std::string& title, const std::string& file) {
        int code = -1;
        std::string output = cups_.Run("lp", {"-d", queue, "-t", title, file}, &code);
        ASSERT_EQ(code, 0) << output;
    }

    std::string Printed() const { return HostFileContents(root_ + "/Output/parallel0"); }

    void SetPrinter(const std::string& state) {
        ASSERT_EQ(spoolctl_run::Run(root_, {"printer", "--unit", "0", state}).code, 0);
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    const int printPort_ = FreeLoopbackPort();
    const int lpdPort_ = FreeLoopbackPort();
    ProgramProcess machine_{root_};
    PrivateCups cups_;
};

// Bytes that no filter may touch: NULs, a high byte, PostScript's and
// PJL's own markers.
std::string Data(char seed) {
    std::string data = "\x1b%-12345X@PJL\r\n%!PS\n";
    for (int i = 0; i < 70000; ++i) data += static_cast<char>((i * 7 + seed) % 256);
    return data;
}

TEST_F(CupsPrinting, LpToTheLpdQueueKeepsTheTitleAndToTheRawQueueArrivesWhole) {
    AddQueue("spoolsteward", "lpd://127.0.0.1:" + std::to_string(lpdPort_) + "/spoolsteward");
    AddQueue("spoolsteward-raw", "socket://127.0.0.1:" + std::to_string(printPort_) + "/?snmp=false");
    std::string lpdData = Data(1), rawData = Data(2);
    std::string lpdFile = root_ + "/lpd.bin", rawFile = root_ + "/raw.bin";
    StoreHostFile(lpdFile, lpdData);
    StoreHostFile(rawFile, rawData);

    // With the printer off line the job waits in the queue under its
    // name, spooled whole.
    SetPrinter("offline");
    Print("spoolsteward", "Quarterly Report", lpdFile);
    std::string spooled = root_ + "/T/spool/sw000Quarterly Report";
    ASSERT_TRUE(machine_.WaitFor([&] { return HostFileContents(spooled) == lpdData; }))
        << machine_.Errors() << cups_.ErrorLog();
    SetPrinter("online");
    ASSERT_TRUE(machine_.WaitFor([&] { return Printed() == lpdData; })) << machine_.Errors();

    Print("spoolsteward-raw", "Raw Report", rawFile);
    ASSERT_TRUE(machine_.WaitFor([&] { return Printed().size() >= lpdData.size() + rawData.size(); }))
        << machine_.Errors() << cups_.ErrorLog();
    EXPECT_EQ(Printed(), lpdData + rawData);
}

}  // namespace
