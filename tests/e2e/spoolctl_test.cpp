// spoolctl against the real Spoolsteward binary: prints through
// printer.device and straight to port units, several at once, the
// simulated printer's state, the raw print port, break signals, and the
// answers when no machine runs or a device cannot be opened.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/spoolctl_run.h"

namespace {

using spoolctl_run::Result;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        char pattern[] = "/tmp/spoolsteward-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        printPort_ = FreePort();
        std::ofstream(root_ + "/host.conf") << "[parallel.device]\nunit1 = simulated\nunit2 = file:Output/second\n"
                                            << "[bridge]\nprintport = " << printPort_ << "\n";
        setenv("SPOOLSTEWARD_ROOT", root_.c_str(), 1);
    }
    void TearDown() override {
        if (machine_ > 0) {
            // Quitting is refused while a client still has spool.device
            // open (a print that is closing): then it is ended by force.
            kill(machine_, SIGINT);
            int status;
            bool ended = false;
            for (int i = 0; i < 5000 && !ended; ++i) {
                ended = waitpid(machine_, &status, WNOHANG) == machine_;
                if (!ended) usleep(1000);
            }
            if (!ended) {
                kill(machine_, SIGKILL);
                waitpid(machine_, &status, 0);
            }
        }
        std::filesystem::remove_all(root_);
    }

    // The capture tests keep their jobs: with PAUSED they wait in the
    // queue instead of being printed and removed.
    void StartMachine(std::vector<std::string> options = {}, bool paused = true) {
        if (paused) options.push_back("PAUSED=YES");
        machine_ = fork();
        ASSERT_GE(machine_, 0);
        if (machine_ == 0) {
            std::vector<char*> argv = {const_cast<char*>("spoolsteward")};
            for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
            argv.push_back(nullptr);
            execv(SPOOLSTEWARD_BINARY, argv.data());
            _exit(127);
        }
        for (int i = 0; i < 5000 && !std::filesystem::exists(root_ + "/spoolsteward.sock"); ++i) usleep(1000);
        ASSERT_TRUE(std::filesystem::exists(root_ + "/spoolsteward.sock"));
        bool capturing = false;
        for (int i = 0; i < 500 && !capturing; ++i) {
            capturing = spoolctl_run::Captures(root_);
            if (!capturing) usleep(10000);
        }
        ASSERT_TRUE(capturing);
    }

    // Starts spoolctl with `args`; its standard input is `input` (a path)
    // or /dev/null.
    pid_t Spawn(const std::vector<std::string>& args, const std::string& errors,
                const std::string& input = "/dev/null") {
        return spoolctl_run::Spawn(root_, args, errors, input);
    }

    Result Finish(pid_t pid, const std::string& errors) { return spoolctl_run::Finish(pid, errors); }

    Result Run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
        std::string errors = root_ + "/errors" + std::to_string(++runs_);
        return Finish(Spawn(args, errors, input), errors);
    }

    std::string File(const std::string& name, const std::string& data) {
        std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }

    std::string root_;
    pid_t machine_ = 0;
    int printPort_ = 0;
    int runs_ = 0;
};

// Printer output is caught into the spool drawer; a program that opens
// the port itself reaches it.
TEST_F(Spoolctl, PrintReturnsOnceTheFileIsSpooled) {
    StartMachine();
    std::string data;
    for (int i = 0; i < 20000; ++i) data += "line " + std::to_string(i) + "\n";
    Result result = Run({"print", "--name", "Letter", File("letter.txt", data)});
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(Slurp(root_ + "/T/spool/sw000Letter"), data);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/parallel0"));
    // The main process gives the new job its comment when it hears of the
    // file; where the host file system has no extended attributes the comment
    // lives elsewhere and is checked by the job store's tests.
    std::string comment;
    for (int i = 0; i < 5000; ++i) {
        char buffer[128];
        ssize_t size = getxattr((root_ + "/T/spool/sw000Letter").c_str(), "user.xdg.comment", buffer, sizeof buffer);
        if (size < 0 && errno == ENOTSUP) break;
        comment.assign(buffer, size > 0 ? size : 0);
        if (!comment.empty()) break;
        usleep(1000);
    }
    if (!comment.empty()) {
        EXPECT_EQ(comment, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    }
    // Standard input, and a job written straight to a unit.
    result = Run({"print", "--device", "parallel.device", "--unit", "2"}, File("memo.txt", "memo"));
    EXPECT_EQ(result.code, 0) << result.errors;
    EXPECT_EQ(Slurp(root_ + "/Output/second"), "memo");
}

TEST_F(Spoolctl, SeveralProgramsPrintAtOnceWithoutMixing) {
    StartMachine();
    std::string a(3 << 20, 'a');
    std::string b(3 << 20, 'b');
    std::string fileA = File("a", a);
    std::string fileB = File("b", b);
    std::vector<std::pair<pid_t, std::string>> running;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"print", "--name", "A", fileA},
          std::vector<std::string>{"print", "--name", "B", fileB},
          std::vector<std::string>{"print", "--device", "parallel.device", "--unit", "2", fileA}}) {
        std::string errors = root_ + "/errors" + std::to_string(++runs_);
        running.emplace_back(Spawn(args, errors), errors);
    }
    for (auto& [pid, errors] : running) {
        Result result = Finish(pid, errors);
        EXPECT_EQ(result.code, 0) << result.errors;
    }
    EXPECT_EQ(Slurp(root_ + "/T/spool/sw000A"), a);
    EXPECT_EQ(Slurp(root_ + "/T/spool/sw000B"), b);
    EXPECT_EQ(Slurp(root_ + "/Output/second"), a);
}

// Every opener of the listed units is caught: two programs printing at
// once on two units each get their job.
TEST_F(Spoolctl, TwoProgramsOnTwoUnitsBothGetTheirJobs) {
    StartMachine({"DEVICE=parallel.device,parallel.device", "UNIT=0,1"});
    std::string one(1 << 20, '1');
    std::string two(1 << 20, '2');
    std::vector<std::pair<pid_t, std::string>> running;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"print", "--name", "One", "--device", "parallel.device", "--unit", "0",
                                   File("one", one)},
          std::vector<std::string>{"print", "--name", "Two", "--device", "parallel.device", "--unit", "1",
                                   File("two", two)}}) {
        std::string errors = root_ + "/errors" + std::to_string(++runs_);
        running.emplace_back(Spawn(args, errors), errors);
    }
    for (auto& [pid, errors] : running) {
        Result result = Finish(pid, errors);
        EXPECT_EQ(result.code, 0) << result.errors;
    }
    EXPECT_EQ(Slurp(root_ + "/T/spool/sw000One"), one);
    EXPECT_EQ(Slurp(root_ + "/T/spool/sw000Two"), two);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/parallel0"));
}

TEST_F(Spoolctl, SimulatedPrinterStateHoldsAPrintBack) {
    StartMachine();
    Result result = Run({"printer", "--unit", "1", "offline"});
    EXPECT_EQ(result.code, 0) << result.errors;
    std::string errors = root_ + "/errors-held";
    pid_t held = Spawn({"print", "--device", "parallel.device", "--unit", "1", File("page", "page")}, errors);
    usleep(50000);
    int status;
    EXPECT_EQ(waitpid(held, &status, WNOHANG), 0) << "printed to an off-line printer";
    EXPECT_EQ(Run({"printer", "--unit", "1", "online"}).code, 0);
    EXPECT_EQ(Finish(held, errors).code, 0);
    EXPECT_EQ(Slurp(root_ + "/Output/parallel1"), "page");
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
    auto spooled = [this] {
        std::vector<std::string> contents;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/T/spool", error)) {
            if (entry.path().filename().string().rfind("sw", 0) == 0) contents.push_back(Slurp(entry.path().string()));
        }
        return contents;
    };
    for (int i = 0; i < 5000 && spooled() != std::vector<std::string>{"%!PS raw job"}; ++i) usleep(1000);
    EXPECT_EQ(spooled(), std::vector<std::string>{"%!PS raw job"});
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

TEST_F(Spoolctl, BreakCEndsTheProgram) {
    StartMachine();
    Result result = Run({"break", "Spoolsteward", "C"});
    EXPECT_EQ(result.code, 0) << result.errors;
    int status = 0;
    ASSERT_EQ(waitpid(machine_, &status, 0), machine_);
    machine_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/spoolsteward.sock"));
}

}  // namespace

namespace {

// Polls until `done` holds: the machine runs in another process.
bool Within(int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (done()) return true;
        usleep(10000);
    }
    return done();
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
    EXPECT_EQ(Slurp(output), data);
}

// Ten jobs from five programs at once: each arrives whole, one after the
// other.
TEST_F(Spoolctl, TenJobsFromFiveProgramsAllArriveWhole) {
    StartMachine({}, false);
    const size_t size = 200000;
    std::vector<std::string> files;
    for (int n = 0; n < 10; ++n) files.push_back(File("job" + std::to_string(n), std::string(size, char('A' + n))));
    std::vector<std::pair<pid_t, std::string>> running;
    for (int program = 0; program < 5; ++program) {
        std::string errors = root_ + "/errors" + std::to_string(++runs_);
        pid_t pid = fork();
        if (pid == 0) {
            for (int n = program * 2; n < program * 2 + 2; ++n) {
                pid_t one = Spawn({"print", "--name", "J" + std::to_string(n), files[n]}, errors + "_" + std::to_string(n));
                int status = 0;
                waitpid(one, &status, 0);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) _exit(1);
            }
            _exit(0);
        }
        running.emplace_back(pid, errors);
    }
    for (auto& [pid, errors] : running) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string output = root_ + "/Output/parallel0";
    ASSERT_TRUE(Within(30, [&] {
        return std::filesystem::exists(output) && std::filesystem::file_size(output) >= 10 * size;
    }));
    std::string printed = Slurp(output);
    ASSERT_EQ(printed.size(), 10 * size);
    std::set<char> seen;
    for (size_t at = 0; at < printed.size(); at += size) {
        EXPECT_EQ(printed.substr(at, size), std::string(size, printed[at])) << "job at " << at << " is mixed";
        seen.insert(printed[at]);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_TRUE(Within(10, [&] {
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/T/spool")) {
            if (entry.path().filename().string().rfind("sw", 0) == 0) return false;
        }
        return true;
    }));
}

// Ctrl-C is refused while a job waits for its printer; once the queue is
// idle it ends the program, which saves the index.
TEST_F(Spoolctl, BreakCWhilePrintingIsRefusedAndIdleItQuits) {
    std::ofstream(root_ + "/host.conf") << "[parallel.device]\nunit0 = simulated\n"
                                        << "[bridge]\nprintport = " << printPort_ << "\n";
    StartMachine({}, false);
    ASSERT_EQ(Run({"printer", "--unit", "0", "offline"}).code, 0);
    Result result = Run({"print", "--name", "Held", File("held", "held job")});
    EXPECT_EQ(result.code, 0) << result.errors;
    kill(machine_, SIGINT);
    // the refusal's requester, answered
    EXPECT_TRUE(Within(10, [&] { return Run({"requester", "answer", "0"}).code == 0; }));
    int status = 0;
    EXPECT_FALSE(Within(1, [&] { return waitpid(machine_, &status, WNOHANG) == machine_; }));
    ASSERT_EQ(Run({"printer", "--unit", "0", "online"}).code, 0);
    ASSERT_TRUE(Within(20, [&] {
        return !std::filesystem::exists(root_ + "/T/spool/sw000Held") && Slurp(root_ + "/Output/parallel0") == "held job";
    }));
    kill(machine_, SIGINT);
    ASSERT_TRUE(Within(10, [&] { return waitpid(machine_, &status, WNOHANG) == machine_; }));
    machine_ = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(root_ + "/T/spool/.index"));
}
