// Printing through the real binaries, headless: a page that ghostscript
// made for a LaserJet goes from "spoolctl print" to the file sink of
// parallel.device unit 0 byte for byte and leaves the queue with its
// spool file; AUTOFF ends each printed job with one form feed.
#include <glob.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

// Ghostscript's alignment test page, wherever the installed version keeps
// it; empty when ghostscript is not installed.
std::string GhostscriptTestPage() {
    glob_t found{};
    std::string page;
    if (glob("/usr/share/ghostscript/*/lib/align.ps", 0, nullptr, &found) == 0) page = found.gl_pathv[0];
    globfree(&found);
    return page;
}

class PrintedJobs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        std::ofstream(root_ / "host.conf") << "[parallel.device]\nunit0 = file:Output/printer\n";
    }

    // Starts the program with `options` and waits until it captures.
    void Start(const std::vector<std::string>& options) {
        ASSERT_TRUE(program_->Start(options));
        ASSERT_TRUE(program_->WaitUntilRunning()) << program_->Errors();
        ASSERT_TRUE(program_->WaitFor([this] { return spoolctl_run::Captures(root_); })) << program_->Errors();
    }

    // Prints `data` as the job `name` and waits until it is printed: its
    // spool file is gone and the sink holds at least as much as was sent.
    void PrintAndWait(const std::string& name, const std::string& data) {
        std::filesystem::path file = root_ / (name + ".job");
        std::ofstream(file, std::ios::binary) << data;
        spoolctl_run::Result result = spoolctl_run::Run(root_, {"print", "--name", name, file.string()});
        ASSERT_EQ(result.code, 0) << result.errors;
        ASSERT_TRUE(program_->WaitFor([&] {
            std::error_code error;
            return !std::filesystem::exists(SpoolFile(name)) &&
                   std::filesystem::file_size(Sink(), error) >= data.size();
        })) << program_->Errors();
    }

    std::filesystem::path SpoolFile(const std::string& name) const { return root_ / "T" / "spool" / ("sw000" + name); }
    std::filesystem::path Sink() const { return root_ / "Output" / "printer"; }

    TempRoot temp_;
    const std::filesystem::path root_ = temp_.Path();
    std::optional<ProgramProcess> program_{std::in_place, root_};
};

TEST_F(PrintedJobs, AGhostscriptPageArrivesByteForByteAndLeavesTheQueue) {
    std::string page = GhostscriptTestPage();
    ASSERT_FALSE(page.empty()) << "ghostscript is not installed (scripts/install-deps installs it)";
    std::filesystem::path pcl = root_ / "page.pcl";
    std::string command =
        "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ljet4 -r75 -sOutputFile='" + pcl.string() + "' '" + page + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string data = HostFileContents(pcl);
    // A LaserJet page: it begins with the printer reset, and it takes
    // more than one chunk of the default buffer to print.
    ASSERT_EQ(data.rfind("\033E", 0), 0u);
    ASSERT_GT(data.size(), 4096u);

    Start({});
    PrintAndWait("Page", data);
    EXPECT_TRUE(HostFileContents(Sink()) == data) << "the printed page differs from the PCL file";

    // Quitting saves the index, which no longer lists the job.
    program_->Signal(SIGINT);
    int status = program_->Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string index = HostFileContents(root_ / "T" / "spool" / ".index");
    EXPECT_EQ(index.rfind("SPOOLSTEWARD INDEX FILE - DO NOT EDIT !!!\n", 0), 0u) << index;
    EXPECT_EQ(index.find("sw000Page"), std::string::npos) << index;
}

// Text from the host in UTF-8 reaches the generic driver as the machine's
// Latin-1, with one substitute for what Latin-1 lacks; Latin-1 bytes, which
// are no UTF-8 text, pass unchanged.
TEST_F(PrintedJobs, Utf8TextPrintsAsItsCharacters) {
    struct TextCase {
        std::string sent;
        std::string printed;
    };
    const TextCase cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e, na\xC3\xAFve caf\xC3\xA9\r\n\xE2\x80\x9C\xE6\x97\xA5\xE2\x80\x9D\f",
         "Gr\xFC\xDF" "e, na\xEFve caf\xE9\r\n\"?\"\f"},
        {"Gr\xFC\xDF" "e\r\n", "Gr\xFC\xDF" "e\r\n"},
    };
    Start({});
    std::string printed;
    for (const TextCase& c : cases) {
        std::filesystem::path file = root_ / "report.txt";
        std::ofstream(file, std::ios::binary) << c.sent;
        spoolctl_run::Result result = spoolctl_run::Run(root_, {"print", file.string()});
        ASSERT_EQ(result.code, 0) << result.errors;
        printed += c.printed;
        EXPECT_TRUE(program_->WaitFor([&] { return HostFileContents(Sink()) == printed; }, 10))
            << HostFileContents(Sink());
    }
}

class AutoFormFeed : public PrintedJobs, public ::testing::WithParamInterface<bool> {};

// With AUTOFF the printer gets the job and then exactly one form feed;
// without it, the job alone.
TEST_P(AutoFormFeed, FollowsThePrintedJobOnlyWhenSet) {
    bool autoFormFeed = GetParam();
    Start(autoFormFeed ? std::vector<std::string>{"AUTOFF"} : std::vector<std::string>{});
    std::string data;
    for (int line = 1; line <= 300; ++line)
        data += "Line " + std::to_string(line) + " of a page without a form feed\r\n";
    PrintAndWait("Letter", data);
    std::string printed = HostFileContents(Sink());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), autoFormFeed ? 1 : 0);
    EXPECT_TRUE(printed == (autoFormFeed ? data + '\f' : data)) << printed.size() << " bytes printed";
}

INSTANTIATE_TEST_SUITE_P(, AutoFormFeed, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
