// The real program binary: it starts, takes host signals as break signals
// of its main process, and ends with CTRL-C, returning 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// True once the program runs and blocks exactly the four signals the
// machine takes over (a runtime starting up may block all of them for a
// moment, which must not count).
bool SignalsTaken(pid_t pid) {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error || exe.filename() != std::filesystem::path(SPOOLSTEWARD_BINARY).filename()) return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigBlk:", 0) == 0) {
            auto bit = [](int s) { return 1ULL << (s - 1); };
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            unsigned long long taken = bit(SIGINT) | bit(SIGTERM) | bit(SIGUSR1) | bit(SIGUSR2);
            return (mask & taken) == taken && !(mask & bit(SIGHUP));
        }
    }
    return false;
}

TEST(HostEntry, BreakSignalsReachTheProgramAndCtrlCEndsIt) {
    char pattern[] = "/tmp/spoolsteward-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("SPOOLSTEWARD_ROOT", pattern, 1);
        execl(SPOOLSTEWARD_BINARY, "spoolsteward", static_cast<char*>(nullptr));
        _exit(127);
    }
    while (!SignalsTaken(pid)) {
        int status;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended early";
        usleep(1000);
    }
    kill(pid, SIGUSR1);  // CTRL-E: the program goes on
    kill(pid, SIGUSR2);  // CTRL-F
    kill(pid, SIGINT);   // CTRL-C
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::filesystem::remove_all(pattern);
}

}  // namespace
