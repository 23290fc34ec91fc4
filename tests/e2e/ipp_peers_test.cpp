// The IPP printer of the real Spoolsteward binary against its peers:
// CUPS's own conformance tests (ipptool with ipp-2.0.test, and the
// attribute and print tests of ipp-everywhere.test with sample documents
// made here by ghostscript) pass, and a
// CUPS of the test's own sets up a driverless queue on it (lpadmin -m
// everywhere), through which lp prints; while the job is held in
// Spoolsteward's queue, lpstat lists it, and cancel takes it out of
// Spoolsteward's queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/ipp_client.h"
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
    // The text ghostscript finds on the printed pages.
    std::string PrintedText() const {
        std::string text = root_ + "/printed.txt";
        Ghostscript(root_ + "/Output/par0", "txtwrite", 72, text);
        return HostFileContents(text);
    }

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
    ProgramProcess tool(root_, ipptool, "ipptool-");
    ASSERT_TRUE(tool.Start({"-V", "2.0", "-t", "-f", page_, Uri(), "ipp-2.0.test"}, "/dev/null"));
    EXPECT_EQ(tool.ExitCode(), 0) << tool.Output() << tool.Errors() << machine_.Errors();
    EXPECT_EQ(tool.Output().find("[FAIL]"), std::string::npos) << tool.Output();
    EXPECT_NE(tool.Output().find("[PASS]"), std::string::npos) << tool.Output();
}

// The sample documents ipp-everywhere.test prints, beside a copy of the
// test files in `folder`: those of the resolutions and raster types the
// printer lists made by ghostscript's pwgraster device from pages of our
// own. The suite reads every sample's name before it skips those of what
// the printer does not list, so these stand as empty files, never sent.
bool MakeEverywhereSamples(const std::string& folder) {
    namespace fs = std::filesystem;
    for (const char* test : {"ipp-everywhere.test", "ipp-2.0.test", "ipp-1.1.test"}) {
        std::error_code error;
        fs::copy_file(std::string(ippTests) + "/" + test, folder + "/" + test, error);
        if (error) return false;
    }
    StoreHostFile(folder + "/a4.ps",
                  "%!PS\n<< /PageSize [595 842] >> setpagedevice\n"
                  "/Helvetica findfont 24 scalefont setfont 72 700 moveto (Sample) show\n"
                  "0.5 setgray 72 72 200 200 rectfill showpage\n");
    StoreHostFile(folder + "/letter.ps",
                  "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                  "/Helvetica findfont 24 scalefont setfont 72 650 moveto (Sample) show showpage\n"
                  "72 650 moveto (Page two) show showpage\n");
    StoreHostFile(folder + "/photo.ps",
                  "%!PS\n<< /PageSize [288 432] >> setpagedevice\n"
                  "1 0 0 setrgbcolor 36 36 216 360 rectfill 0 0 1 setrgbcolor 72 72 144 144 rectfill showpage\n");
    struct Type {
        const char* name;  // as the suite's folders spell it
        int space, bits;   // pwgraster's cupsColorSpace and cupsBitsPerColor
    };
    const Type types[] = {{"black-1", 3, 1}, {"sgray-8", 18, 8}, {"srgb-8", 19, 8}};
    const std::regex sample("FILE (pwg-raster-samples-(\\d+)dpi/([a-z0-9-]+)/(.+)-\\3-\\2dpi\\.pwg)");
    std::ifstream suite(folder + "/ipp-everywhere.test");
    std::set<std::string> made;
    for (std::string line; std::getline(suite, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, sample) || !made.insert(match[1]).second) continue;
        std::string path = folder + "/" + match[1].str(), dpi = match[2], name = match[4];
        fs::create_directories(fs::path(path).parent_path());
        const Type* type = nullptr;
        for (const Type& t : types) {
            if (match[3] == t.name && (dpi == "150" || dpi == "300")) type = &t;
        }
        if (!type) {
            StoreHostFile(path, "");
            continue;
        }
        std::string source = name.find("a4") != std::string::npos       ? "a4.ps"
                             : name.find("letter") != std::string::npos ? "letter.ps"
                                                                        : "photo.ps";
        std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pwgraster -r" + dpi +
                              " -dcupsColorSpace=" + std::to_string(type->space) +
                              " -dcupsBitsPerColor=" + std::to_string(type->bits) + " '-sOutputFile=" + path + "' '" +
                              folder + "/" + source + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
    }
    return made.size() > 100;  // the suite's every sample
}

TEST_F(IppPeers, IpptoolsIppEverywhereTestsPass) {
    if (!std::filesystem::exists(ipptool)) GTEST_SKIP() << "ipptool is not installed (Debian's cups-ipp-utils)";
    Boot();
    std::string folder = root_ + "/everywhere";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(MakeEverywhereSamples(folder));
    // Named by its path, the suite finds its samples beside it.
    ProgramProcess tool(root_, ipptool, "ipptool-");
    ASSERT_TRUE(tool.Start({"-V", "2.0", "-t", "-f", page_, Uri(), folder + "/ipp-everywhere.test"}, "/dev/null"));
    EXPECT_EQ(tool.ExitCode(), 0) << tool.Output() << tool.Errors() << machine_.Errors();
    EXPECT_EQ(tool.Output().find("[FAIL]"), std::string::npos) << tool.Output();
    // Every test ran, to the last, and those that print what the printer
    // lists passed.
    EXPECT_NE(tool.Output().find("Print onepage-letter @ 720dpi, srgb-8, gzip"), std::string::npos) << tool.Errors();
    for (const char* print : {"Print onepage-a4 @ 300dpi, sgray-8 ", "Print document-letter @ 150dpi, black-1 ",
                              "Print color.jpg-4x6 @ 300dpi, srgb-8 "}) {
        size_t line = tool.Output().find(print);
        ASSERT_NE(line, std::string::npos) << print << tool.Output();
        EXPECT_EQ(tool.Output().compare(tool.Output().find('[', line), 6, "[PASS]"), 0) << print;
    }
    // Each job the suite printed has printed, none aborted.
    auto states = [this] {
        IppClient client(port_);
        ipp_t* request = client.Request(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
        ipp_t* answer = client.Send(request);
        std::multiset<int> found;
        for (ipp_attribute_t* a = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM); a;
             a = ippFindNextAttribute(answer, "job-state", IPP_TAG_ENUM))
            found.insert(ippGetInteger(a, 0));
        ippDelete(answer);
        return found;
    };
    ASSERT_TRUE(machine_.WaitFor(
        [&] { return states().count(IPP_JSTATE_PENDING) + states().count(IPP_JSTATE_PROCESSING) == 0; }, 120))
        << machine_.Errors();
    std::multiset<int> ended = states();
    EXPECT_GT(ended.count(IPP_JSTATE_COMPLETED), 30u);
    EXPECT_EQ(ended.count(IPP_JSTATE_ABORTED), 0u) << machine_.Errors();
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
    // The driverless queue sends what the printer lists (PDF, as CUPS
    // prefers it): it reaches the printer as PostScript of the same page.
    ASSERT_TRUE(machine_.WaitFor([&] { return Printed().find("%%EOF") != std::string::npos; }, 60))
        << machine_.Errors() << cups_.ErrorLog();
    EXPECT_EQ(Printed().rfind("%!PS", 0), 0u) << Printed().substr(0, 80);
    EXPECT_NE(PrintedText().find("Peer Page"), std::string::npos) << PrintedText();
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
