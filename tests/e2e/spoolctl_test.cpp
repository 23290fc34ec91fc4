// spoolctl against the real Spoolsteward binary: prints through
// printer.device and straight to port units, several at once, the
// simulated printer's state, the raw print port, break signals, and the
// answers when no machine runs or a device cannot be opened.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/ghostscript_page.h"
#include "support/host_file.h"
#include "support/program_process.h"
#include "support/spoolctl_run.h"
#include "support/temp_root.h"

namespace {

using spoolctl_run::Result;

// A loopback port nobody listens on right now.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

class Spoolctl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        printPort_ = FreePort();
        WriteHostConf("[parallel.device]\nunit1 = simulated\nunit2 = file:Output/second\n");
    }

    // host.conf with these device sections and the raw print port.
    void WriteHostConf(const std::string& devices) {
        std::ofstream(root_ + "/host.conf") << devices << "[bridge]\nprintport = " << printPort_ << "\n";
    }

    // The capture tests keep their jobs: with PAUSED they wait in the
    // queue instead of being printed and removed.
    void StartMachine(std::vector<std::string> options = {}, bool paused = true) {
        if (paused) options.push_back("PAUSED=YES");
        ASSERT_TRUE(machine_.Start(options));
        ASSERT_TRUE(machine_.WaitFor([this] { return std::filesystem::exists(root_ + "/spoolsteward.sock"); }))
            << machine_.Errors();
        ASSERT_TRUE(machine_.WaitFor([this] { return spoolctl_run::Captures(root_); })) << machine_.Errors();
    }

    // Starts spoolctl with `args`; its standard input is `input` (a path)
    // or /dev/null.
    ProgramProcess& StartSpoolctl(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
        ProgramProcess& spoolctl = *spoolctls_.emplace_back(spoolctl_run::New(root_));
        EXPECT_TRUE(spoolctl.Start(args, input));
        return spoolctl;
    }

    static Result Finish(ProgramProcess& spoolctl) { return spoolctl_run::Finish(spoolctl); }

    Result Run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
        return spoolctl_run::Run(root_, args, input);
    }

    // Runs these spoolctl commands at once; each must succeed.
    void RunAtOnce(const std::vector<std::vector<std::string>>& commands) {
        std::vector<ProgramProcess*> running;
        for (const std::vector<std::string>& args : commands) running.push_back(&StartSpoolctl(args));
        for (ProgramProcess* spoolctl : running) {
            Result result = Finish(*spoolctl);
            EXPECT_EQ(result.code, 0) << result.errors;
        }
    }

    std::string File(const std::string& name, const std::string& data) {
        std::string path = root_ + "/" + name;
        StoreHostFile(path, data);
        return path;
    }

    // The contents of the spool files now in the drawer.
    std::vector<std::string> Spooled() const {
        std::vector<std::string> contents;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/T/spool", error)) {
            if (entry.path().filename().string().rfind("sw", 0) == 0)
                contents.push_back(HostFileContents(entry.path()));
        }
        return contents;
    }

    TempRoot temp_;
    const std::string root_ = temp_.Path().string();
    ProgramProcess machine_{root_};
    std::vector<std::unique_ptr<ProgramProcess>> spoolctls_;
    int printPort_ = 0;
};

// A name given with --name is a title, not a program's path: it is kept
// whole, its '/' and ':' made '_'.
TEST_F(Spoolctl, ANameGivenIsKeptWhole) {
    StartMachine();
    Result result = Run({"print", "--name", "Re: Meeting/Q3", File("minutes.txt", "minutes\n")});
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000Re_ Meeting_Q3"), "minutes\n");
}

// A print that is not raw is typed and made the printer's language: UTF-8
// text becomes the machine's Latin-1, a PDF becomes PostScript on a
// PostScript printer and is refused on the generic one with the reason;
// --raw keeps the bytes as they are.
TEST_F(Spoolctl, APrintIsMadeThePrintersLanguageUnlessRaw) {
    StartMachine();
    std::string pdf = "%PDF-1.4\n" + std::string(200, 'p');
    EXPECT_EQ(Run({"print", "--name", "Greeting", File("greeting.txt", "Gr\303\274\303\237e \342\202\254\n")}).code, 0);
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000Greeting"), "Gr\374\337e EUR\n");
    EXPECT_EQ(Run({"print", "--raw", "--name", "Raw", File("raw.pdf", pdf)}).code, 0);
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000Raw"), pdf);
    Result refused = Run({"print", "--name", "Refused", File("doc.pdf", pdf)});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.errors.find("PDF cannot be printed on the generic printer of the printer preferences"),
              std::string::npos)
        << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(root_ + "/T/spool/sw000Refused"));

    StoreHostFile(root_ + "/Env/Sys/printer.prefs", "type postscript\n");
    StoreHostFile(root_ + "/page.ps", "%!PS\n72 72 moveto (Page) show showpage\n");
    ASSERT_TRUE(Ghostscript(root_ + "/page.ps", "pdfwrite", 72, root_ + "/page.pdf"));
    Result converted = Run({"print", "--name", "Converted", root_ + "/page.pdf"});
    EXPECT_EQ(converted.code, 0) << converted.errors;
    std::string spooled = HostFileContents(root_ + "/T/spool/sw000Converted");
    EXPECT_EQ(spooled.rfind("%!PS-Adobe-3.0\n", 0), 0u) << spooled.substr(0, 40);
}

// Printer output is caught into the spool drawer; a program that opens
// the port itself reaches it.
TEST_F(Spoolctl, PrintReturnsOnceTheFileIsSpooled) {
    StartMachine();
    std::string data;
    for (int i = 0; i < 20000; ++i) data += "line " + std::to_string(i) + "\n";
    Result result = Run({"print", "--name", "Letter", File("letter.txt", data)});
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000Letter"), data);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/parallel0"));
    // The main process gives the new job its comment when it hears of the
    // file; where the host file system has no extended attributes the comment
    // lives elsewhere and is checked by the job store's tests.
    std::string comment;
    Within(5, [&] {
        char buffer[128];
        ssize_t size = getxattr((root_ + "/T/spool/sw000Letter").c_str(), "user.xdg.comment", buffer, sizeof buffer);
        if (size < 0 && errno == ENOTSUP) return true;
        comment.assign(buffer, size > 0 ? size : 0);
        return !comment.empty();
    });
    if (!comment.empty()) {
        EXPECT_EQ(comment, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    }
    // Standard input, and a job written straight to a unit.
    result = Run({"print", "--device", "parallel.device", "--unit", "2"}, File("memo.txt", "memo"));
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(HostFileContents(root_ + "/Output/second"), "memo");
}

TEST_F(Spoolctl, SeveralProgramsPrintAtOnceWithoutMixing) {
    StartMachine();
    std::string a(3 << 20, 'a');
    std::string b(3 << 20, 'b');
    std::string fileA = File("a", a);
    std::string fileB = File("b", b);
    RunAtOnce({{"print", "--name", "A", fileA},
               {"print", "--name", "B", fileB},
               {"print", "--device", "parallel.device", "--unit", "2", fileA}});
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000A"), a);
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000B"), b);
    EXPECT_EQ(HostFileContents(root_ + "/Output/second"), a);
}

// Every opener of the listed units is caught: two programs printing at
// once on two units each get their job.
TEST_F(Spoolctl, TwoProgramsOnTwoUnitsBothGetTheirJobs) {
    StartMachine({"DEVICE=parallel.device,parallel.device", "UNIT=0,1"});
    std::string one(1 << 20, '1');
    std::string two(1 << 20, '2');
    RunAtOnce({{"print", "--name", "One", "--device", "parallel.device", "--unit", "0", File("one", one)},
               {"print", "--name", "Two", "--device", "parallel.device", "--unit", "1", File("two", two)}});
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000One"), one);
    EXPECT_EQ(HostFileContents(root_ + "/T/spool/sw000Two"), two);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/parallel0"));
}

TEST_F(Spoolctl, SimulatedPrinterStateHoldsAPrintBack) {
    StartMachine();
    Result result = Run({"printer", "--unit", "1", "offline"});
    EXPECT_EQ(result.code, 0) << result.errors;
    ProgramProcess& held = StartSpoolctl({"print", "--device", "parallel.device", "--unit", "1", File("page", "page")});
    usleep(50000);
    EXPECT_FALSE(held.Ended()) << "printed to an off-line printer";
    EXPECT_EQ(Run({"printer", "--unit", "1", "online"}).code, 0);
    EXPECT_EQ(Finish(held).code, 0);
    EXPECT_EQ(HostFileContents(root_ + "/Output/parallel1"), "page");
    result = Run({"printer", "--unit", "1", "sideways"});
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.errors.find("unknown state \"sideways\""), std::string::npos) << result.errors;
}

TEST_F(Spoolctl, RawPrintPortTakesOneJobPerConnection) {
    StartMachine();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(printPort_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(write(fd, "%!PS raw job", 12), 12);
    close(fd);
    // The job is complete once its file is the only spool file and holds
    // it all.
    Within(5, [this] { return Spooled() == std::vector<std::string>{"%!PS raw job"}; });
    EXPECT_EQ(Spooled(), std::vector<std::string>{"%!PS raw job"});
}

TEST_F(Spoolctl, FailuresAreClearAndNonzero) {
    Result result = Run({"print", File("x", "x")});
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.errors.find("no Spoolsteward runs for " + root_), std::string::npos) << result.errors;
    StartMachine();
    result = Run({"print", "--device", "nosuch.device", "--unit", "0", File("x", "x")});
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.errors.find("cannot open nosuch.device unit 0"), std::string::npos) << result.errors;
    result = Run({"print", root_ + "/missing"});
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.errors.find("cannot open " + root_ + "/missing"), std::string::npos) << result.errors;
    EXPECT_EQ(Run({"print", "--frobnicate"}).code, 2);
}

// What a user types to learn the commands: --help on standard output with
// status 0, an unknown command named before the usage, --version, and the
// key names for a key without one.
TEST_F(Spoolctl, HelpVersionAndUnknownCommandsAnswerAsAShellUserExpects) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string outputStart;
        std::string errorsStart;
    } cases[] = {
        {{"--help"}, 0, "usage: spoolctl print ", ""},
        {{"-h"}, 0, "usage: spoolctl print ", ""},
        {{"--version"}, 0, "spoolctl of Spoolsteward 39.38 (28.12.2006)\n", ""},
        {{"frobnicate"}, 2, "", "spoolctl: unknown command \"frobnicate\"\nusage: spoolctl print "},
        {{}, 2, "", "usage: spoolctl print "},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ProgramProcess> spoolctl(spoolctl_run::New(root_));
        ASSERT_TRUE(spoolctl->Start(c.args, "/dev/null"));
        EXPECT_EQ(spoolctl->ExitCode(), c.code) << (c.args.empty() ? "-" : c.args[0]);
        EXPECT_EQ(spoolctl->Output().rfind(c.outputStart, 0), 0u) << spoolctl->Output();
        EXPECT_EQ(spoolctl->Errors().rfind(c.errorsStart, 0), 0u) << spoolctl->Errors();
        if (c.code == 0) {
            EXPECT_EQ(spoolctl->Errors(), "");
        }
    }
    StartMachine();
    std::unique_ptr<ProgramProcess> keys(spoolctl_run::New(root_));
    ASSERT_TRUE(keys->Start({"key"}, "/dev/null"));
    EXPECT_EQ(keys->ExitCode(), 0) << keys->Errors();
    EXPECT_EQ(keys->Output().rfind("keys: ", 0), 0u) << keys->Output();
    EXPECT_NE(keys->Output().find(" return "), std::string::npos) << keys->Output();
}

// A name that would break the request's line (a tab splits its fields) is
// refused before anything is sent: no machine runs here to refuse it.
TEST_F(Spoolctl, BadNamesAreRefusedBeforeAnythingIsSent) {
    for (const std::string& name : {std::string("a\tb"), std::string("a\nb"), std::string(), std::string(65, 'n')}) {
        Result result = Run({"print", "--name", name, File("x", "x")});
        EXPECT_EQ(result.code, 2) << name;
        EXPECT_NE(result.errors.find("spoolctl: the name must be 1 to 64 printable characters\n"), std::string::npos)
            << result.errors;
        EXPECT_EQ(result.errors.find("no Spoolsteward runs"), std::string::npos) << result.errors;
    }
}

TEST_F(Spoolctl, BreakCEndsTheProgram) {
    StartMachine();
    Result result = Run({"break", "Spoolsteward", "C"});
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(machine_.ExitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/spoolsteward.sock"));
}

}  // namespace

// Spooled and printed: the printer gets the job byte for byte, and the job
// leaves the queue with its spool file.
TEST_F(Spoolctl, APrintedJobArrivesWholeAndLeavesTheQueue) {
    StartMachine({}, false);
    std::string data;
    for (int i = 0; i < (1 << 20); ++i) data += static_cast<char>((i * 131) ^ (i >> 9));
    Result result = Run({"print", "--name", "Doc", File("doc.bin", data)});
    EXPECT_EQ(result.code, 0) << result.errors;
    std::string output = root_ + "/Output/parallel0";
    ASSERT_TRUE(Within(20, [&] {
        return !std::filesystem::exists(root_ + "/T/spool/sw000Doc") && std::filesystem::exists(output) &&
               std::filesystem::file_size(output) >= data.size();
    }));
    EXPECT_EQ(HostFileContents(output), data);
}

// Ten jobs from five programs at once: each arrives whole, one after the
// other.
TEST_F(Spoolctl, TenJobsFromFiveProgramsAllArriveWhole) {
    StartMachine({}, false);
    const size_t size = 200000;
    std::vector<std::string> files;
    for (int n = 0; n < 10; ++n) files.push_back(File("job" + std::to_string(n), std::string(size, char('A' + n))));
    std::vector<pid_t> programs;
    for (int program = 0; program < 5; ++program) {
        pid_t pid = fork();
        if (pid == 0) {
            for (int n = program * 2; n < program * 2 + 2; ++n) {
                if (Run({"print", "--name", "J" + std::to_string(n), files[n]}).code != 0) _exit(1);
            }
            _exit(0);
        }
        programs.push_back(pid);
    }
    for (pid_t pid : programs) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string output = root_ + "/Output/parallel0";
    ASSERT_TRUE(
        Within(30, [&] { return std::filesystem::exists(output) && std::filesystem::file_size(output) >= 10 * size; }));
    std::string printed = HostFileContents(output);
    ASSERT_EQ(printed.size(), 10 * size);
    std::set<char> seen;
    for (size_t at = 0; at < printed.size(); at += size) {
        EXPECT_EQ(printed.substr(at, size), std::string(size, printed[at])) << "job at " << at << " is mixed";
        seen.insert(printed[at]);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(Within(10, [this] { return Spooled().empty(); }));
}

// Ctrl-C is refused while a job waits for its printer; once the queue is
// idle it ends the program, which saves the index.
TEST_F(Spoolctl, BreakCWhilePrintingIsRefusedAndIdleItQuits) {
    WriteHostConf("[parallel.device]\nunit0 = simulated\n");
    StartMachine({}, false);
    ASSERT_EQ(Run({"printer", "--unit", "0", "offline"}).code, 0);
    Result result = Run({"print", "--name", "Held", File("held", "held job")});
    EXPECT_EQ(result.code, 0) << result.errors;
    machine_.Signal(SIGINT);
    // the refusal's requester, answered
    EXPECT_TRUE(Within(10, [&] { return Run({"requester", "answer", "0"}).code == 0; }));
    EXPECT_FALSE(Within(1, [&] { return machine_.Ended(); }));
    ASSERT_EQ(Run({"printer", "--unit", "0", "online"}).code, 0);
    ASSERT_TRUE(Within(20, [&] {
        return !std::filesystem::exists(root_ + "/T/spool/sw000Held") &&
               HostFileContents(root_ + "/Output/parallel0") == "held job";
    }));
    machine_.Signal(SIGINT);
    ASSERT_TRUE(Within(10, [&] { return machine_.Ended(); }));
    EXPECT_EQ(machine_.ExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(root_ + "/T/spool/.index"));
}

// SIGTERM is the host's orderly shutdown, no request: with a job in print
// and a print still arriving, the machine ends with 0 and no requester; the
// job in print keeps its place for the next start, and the client whose
// print was cut off hears that it failed.
TEST_F(Spoolctl, SigtermEndsTheMachineAndTheJobInPrintKeepsItsPlace) {
    WriteHostConf("[parallel.device]\nunit0 = simulated\n");
    StartMachine({}, false);
    ASSERT_EQ(Run({"printer", "--unit", "0", "slow=100"}).code, 0);
    ASSERT_EQ(Run({"print", "--name", "Long", File("long", std::string(100000, 'l'))}).code, 0);
    ASSERT_TRUE(Within(10, [&] { return HostFileContents(root_ + "/Output/parallel0").size() > 0; }));
    // A print whose data has not ended: its standard input stays open.
    std::string fifo = root_ + "/still-writing";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ProgramProcess& cutOff = StartSpoolctl({"print", "--name", "CutOff"}, fifo);
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "begun", 5), 5);
    ASSERT_TRUE(Within(10, [&] { return std::filesystem::exists(root_ + "/T/spool/sw000CutOff"); }));
    machine_.Signal(SIGTERM);
    EXPECT_TRUE(Within(10, [&] { return machine_.Ended(); }));
    EXPECT_EQ(machine_.ExitCode(), 0) << machine_.Errors();
    EXPECT_EQ(machine_.Errors().find("display: requester"), std::string::npos) << machine_.Errors();
    Result cut = Finish(cutOff);
    close(writer);
    EXPECT_EQ(cut.code, 1) << cut.errors;
    EXPECT_TRUE(std::filesystem::exists(root_ + "/T/spool/sw000Long"));
    EXPECT_NE(HostFileContents(root_ + "/T/spool/.index").find("sw000Long"), std::string::npos);
    EXPECT_LT(HostFileContents(root_ + "/Output/parallel0").size(), 100000u);  // it did not print to its end
    // The print cut off is kept as the part it is, not as a whole job.
    EXPECT_NE(
        HostFileContents(root_ + "/T/spool/.index").find("\"sw000CutOff\" SIZE 5 PRINTCOUNT 1 UNIT 0 INCOMPLETE "),
        std::string::npos)
        << HostFileContents(root_ + "/T/spool/.index");
}

// A machine killed while a job's data arrives leaves a part of it; the next
// start shows it paused and marked incomplete instead of printing it as if
// it were whole.
TEST_F(Spoolctl, AJobCutOffByAKillComesBackPausedAndIncomplete) {
    StartMachine({}, false);
    std::string fifo = root_ + "/still-writing";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ProgramProcess& cutOff = StartSpoolctl({"print", "--name", "Half"}, fifo);
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    std::string half(300000, 'h');
    ASSERT_EQ(write(writer, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    ASSERT_TRUE(Within(10, [&] { return HostFileContents(root_ + "/T/spool/sw000Half").size() > 0; }));
    machine_.Signal(SIGKILL);
    machine_.Wait();
    close(writer);
    Finish(cutOff);
    size_t printedBefore = HostFileContents(root_ + "/Output/parallel0").size();  // it printed as it arrived

    ProgramProcess next(root_, SPOOLSTEWARD_BINARY, "next-");
    ASSERT_TRUE(next.Start({}));
    ASSERT_TRUE(next.WaitFor([this] { return spoolctl_run::Captures(root_); })) << next.Errors();
    std::unique_ptr<ProgramProcess> jobs(spoolctl_run::New(root_));
    ASSERT_TRUE(jobs->Start({"jobs"}, "/dev/null"));
    EXPECT_EQ(jobs->ExitCode(), 0);
    std::string table = jobs->Output();
    size_t line = table.find("sw000Half");
    ASSERT_NE(line, std::string::npos) << table;
    std::string row = table.substr(line, table.find('\n', line) - line);
    EXPECT_NE(row.find("paused incomplete"), std::string::npos) << row;
    EXPECT_EQ(HostFileContents(root_ + "/Output/parallel0").size(), printedBefore);  // the part waits
    next.Signal(SIGINT);
    EXPECT_EQ(next.ExitCode(), 0) << next.Errors();
}
