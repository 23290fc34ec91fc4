// Runs a real binary of the project as a child process: by default the
// spoolsteward program, with a root of its own and the headless display
// (another on request); spoolctl for that root likewise. Reads what it
// wrote to its standard output and error.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host_file.h"

// Polls `done` until it holds or `seconds` have passed; whether it held.
// For what other processes do, which platform time does not move.
template <typename Condition>
bool Within(int seconds, Condition done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class ProgramProcess {
public:
    // `binary` for the machine at `root`. Its standard output and error go
    // to files in the root whose names start with `streams`, so that
    // several processes of one root keep theirs apart.
    explicit ProgramProcess(const std::filesystem::path& root, const char* binary = SPOOLSTEWARD_BINARY,
                            const std::string& streams = "")
        : root_(root),
          binary_(binary),
          output_(root / (streams + "stdout.txt")),
          errors_(root / (streams + "stderr.txt")) {}
    ~ProgramProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts the binary with `arguments` and, when `input` names a file,
    // that as its standard input; false when it cannot be started.
    bool Start(const std::vector<std::string>& arguments, const std::string& input = "") {
        std::filesystem::create_directories(root_);
        std::string name = std::filesystem::path(binary_).filename().string();
        std::vector<char*> argv{name.data()};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Everything the child needs is made here: after fork() in a process
        // of many threads it may only call what allocates nothing (a lock
        // another thread held at the fork stays held in the child).
        std::vector<std::string> environment{"SPOOLSTEWARD_ROOT=" + root_.string(),
                                             std::string("SPOOLSTEWARD_DISPLAY=") + display_};
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "SPOOLSTEWARD_ROOT=", 18) != 0 && std::strncmp(*e, "SPOOLSTEWARD_DISPLAY=", 21) != 0)
                environment.emplace_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string output = output_.string(), errors = errors_.string();
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            if (!input.empty() && !Redirect(input.c_str(), O_RDONLY, STDIN_FILENO)) _exit(126);
            if (!Redirect(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) ||
                !Redirect(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO))
                _exit(126);
            execve(binary_, argv.data(), envp.data());
            _exit(127);
        }
        return true;
    }

    // Opens `path` as descriptor `target` in a child between fork and exec.
    static bool Redirect(const char* path, int flags, int target) {
        int fd = open(path, flags, 0644);
        if (fd < 0) return false;
        bool moved = fd == target || dup2(fd, target) == target;
        if (fd != target) close(fd);
        return moved;
    }

    // The display backend the next Start gives the program ("headless"
    // unless set).
    void SetDisplay(const char* backend) { display_ = backend; }

    // Waits until the program runs with its break signals taken over (its
    // machine is up), or has ended; true when it runs.
    bool WaitUntilRunning() {
        return WaitFor([this] { return SignalsTaken(); });
    }

    // Waits until `condition` holds, while the program runs; false when it
    // ended first or `seconds` passed.
    template <typename Condition>
    bool WaitFor(Condition condition, int seconds = 20) {
        bool held = false;
        Within(seconds, [&] {
            held = condition();
            return held || Ended();
        });
        return held;
    }

    // Whether the process has ended (or was never started); does not wait.
    bool Ended() {
        if (ended_ || pid_ <= 0) return true;
        int status;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        ended_ = true;
        endStatus_ = status;
        pid_ = -1;
        return true;
    }

    // Waits for the end and returns the exit status as waitpid gives it.
    int Wait() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        if (ended_) status = endStatus_;
        return status;
    }

    // Waits for the end: the exit code, or -1 when a signal ended it.
    int ExitCode() {
        int status = Wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Signal(int hostSignal) {
        if (pid_ > 0) kill(pid_, hostSignal);
    }
    pid_t Pid() const { return pid_; }

    std::string Output() const { return HostFileContents(output_); }
    std::string Errors() const { return HostFileContents(errors_); }

private:
    // The program runs and blocks exactly the four signals the machine
    // takes over (a runtime starting up may block all for a moment).
    bool SignalsTaken() const {
        std::error_code error;
        auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error);
        if (error || exe.filename() != std::filesystem::path(binary_).filename()) return false;
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigBlk:", 0) != 0) continue;
            auto bit = [](int s) { return 1ULL << (s - 1); };
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            unsigned long long taken = bit(SIGINT) | bit(SIGTERM) | bit(SIGUSR1) | bit(SIGUSR2);
            return (mask & taken) == taken && !(mask & bit(SIGHUP));
        }
        return false;
    }

    std::filesystem::path root_;
    const char* binary_;
    const char* display_ = "headless";
    std::filesystem::path output_, errors_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int endStatus_ = 0;
};
