// Printing from Linux programs through CUPS into the real Spoolsteward
// binary: a CUPS of the test's own (a private configuration, served on a
// Unix socket of its own) with a raw socket queue on the machine's raw
// print port and an LPD queue on its LPD input. `lp` to each reaches the
// printer byte for byte, and the LPD job keeps the title given to lp; a
// PDF to the raw queue reaches a PostScript printer as PostScript of the
// same page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/lpd_client.h"
#include "support/private_cups.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(PrivateCups::kDaemon)) {
            GTEST_SKIP() << "cupsd is not installed (Debian's cups package; scripts/install-deps installs it)";
        }
        // Debian's lpd backend may be run by a cupsd of root alone.
        if (geteuid() != 0) GTEST_SKIP() << "CUPS's lpd backend needs a cupsd run by root (as CI runs)";
        ASSERT_FALSE(root_.empty());
        std::ofstream(root_ + "/host.conf")
            << "[parallel.device]\nunit0 = simulated\n[bridge]\nprintport = " << printPort_
            << "\nlpdport = " << lpdPort_ << "\n";
        ASSERT_TRUE(cups_.Start()) << cups_.ErrorLog();
        {
            std::optional<FileSizeLimit> limit;  // the machine's alone, from its start
            if (machineFileLimit_) limit.emplace(machineFileLimit_);
            ASSERT_TRUE(machine_.Start({}));
        }
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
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

    rlim_t machineFileLimit_ = 0;  // a host file size limit of the machine: a full disk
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

// A desktop program's PDF, sent to the raw queue, reaches a PostScript
// printer as PostScript, which ghostscript renders to the same page as
// the PDF.
TEST_F(CupsPrinting, APdfToTheRawQueueReachesAPostScriptPrinterAsTheSamePage) {
    StoreHostFile(root_ + "/Env/Sys/printer.prefs", "type postscript\n");
    StoreHostFile(root_ + "/page.ps",
                  "%!PS\n/Helvetica findfont 36 scalefont setfont 72 600 moveto (Quarterly Report) show\n"
                  "newpath 72 300 moveto 400 0 rlineto 0 200 rlineto closepath 0.3 setgray fill showpage\n");
    ASSERT_TRUE(Ghostscript(root_ + "/page.ps", "pdfwrite", 72, root_ + "/doc.pdf"));
    AddQueue("spoolsteward-raw", "socket://127.0.0.1:" + std::to_string(printPort_) + "/?snmp=false");
    Print("spoolsteward-raw", "Report", root_ + "/doc.pdf");
    ASSERT_TRUE(machine_.WaitFor([&] {
        std::string printed = Printed();
        return printed.size() > 5 && printed.compare(printed.size() - 6, 6, "%%EOF\n") == 0;
    })) << machine_.Errors()
        << cups_.ErrorLog();
    std::string printed = Printed();
    EXPECT_EQ(printed.rfind("%!PS-Adobe-3.0\n", 0), 0u) << printed.substr(0, 40);
    EXPECT_NE(printed.find("%%LanguageLevel: 2"), std::string::npos);

    StoreHostFile(root_ + "/printed.ps", printed);
    ASSERT_TRUE(Ghostscript(root_ + "/printed.ps", "ppmraw", 50, root_ + "/printed.ppm"));
    ASSERT_TRUE(Ghostscript(root_ + "/doc.pdf", "ppmraw", 50, root_ + "/doc.ppm"));
    Page got = ReadPpm(root_ + "/printed.ppm"), want = ReadPpm(root_ + "/doc.ppm");
    ASSERT_GT(want.width, 0u);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    size_t differing = 0;
    for (size_t i = 0; i < want.rgb.size(); ++i) differing += std::abs(int(got.rgb[i]) - int(want.rgb[i])) > 16;
    EXPECT_LT(differing, want.rgb.size() / 200);  // the same page, up to a few edge pixels of the glyphs
    RgbImage marked = Marked(want);
    EXPECT_GT(marked.width, 250u);  // the grey box, 400 points wide: the page has what the PostScript drew
}

class FullCupsPrinting : public CupsPrinting {
protected:
    void SetUp() override {
        machineFileLimit_ = 20000;
        CupsPrinting::SetUp();
    }
};

// A job the machine's disk cannot take is not completed for CUPS: the LPD
// input answers its data file with a 1, so that CUPS's backend keeps it
// and tries again; the raw port resets the connection while the job is
// still being sent, so that the backend's write fails and CUPS keeps the
// job to try again.
TEST_F(FullCupsPrinting, AJobTheDiskCannotTakeIsNotCompleted) {
    AddQueue("spoolsteward", "lpd://127.0.0.1:" + std::to_string(lpdPort_) + "/spoolsteward");
    AddQueue("spoolsteward-raw", "socket://127.0.0.1:" + std::to_string(printPort_) + "/?snmp=false");
    std::string file = root_ + "/large.bin";
    StoreHostFile(file, std::string(16 << 20, 'x'));  // more than the connection's buffers hold
    struct Case {
        const char* queue;
        const char* dropped;  // the machine's line
        const char* state;    // what CUPS shows of the printer once the backend failed
    };
    const Case cases[] = {
        {"spoolsteward", "spoolsteward: lpd: dropped \"Too Large\"", "Remote host did not accept data file"},
        {"spoolsteward-raw", "spoolsteward: print port: dropped \"printport\"", "Unable to write print data"},
    };
    for (const Case& c : cases) {
        Print(c.queue, "Too Large", file);
        ASSERT_TRUE(machine_.WaitFor([&] {
            return machine_.Errors().find(c.dropped) != std::string::npos &&
                   cups_.Run("lpstat", {"-l", "-p", c.queue}).find(c.state) != std::string::npos;
        })) << c.queue
            << ": " << cups_.Run("lpstat", {"-l", "-p", c.queue}) << machine_.Errors();
        EXPECT_EQ(cups_.Run("lpstat", {"-W", "completed", "-o", c.queue}), "") << c.queue;
        EXPECT_NE(cups_.Run("lpstat", {"-o", c.queue}).find(c.queue), std::string::npos) << c.queue;
    }
    EXPECT_EQ(Printed(), "");
}

}  // namespace
