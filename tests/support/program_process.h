// Runs the real spoolsteward binary as a child process with a root of its
// own and the headless display, and reads what it wrote to its standard
// output and error.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class ProgramProcess {
public:
    explicit ProgramProcess(const std::filesystem::path& root) : root_(root) {}
    ~ProgramProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the program with `arguments`; false when it cannot be started.
    bool Start(const std::vector<std::string>& arguments) {
        std::filesystem::create_directories(root_);
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            setenv("SPOOLSTEWARD_ROOT", root_.c_str(), 1);
            setenv("SPOOLSTEWARD_DISPLAY", "headless", 1);
            freopen((root_ / "stdout.txt").c_str(), "w", stdout);
            freopen((root_ / "stderr.txt").c_str(), "w", stderr);
            std::vector<char*> argv{const_cast<char*>("spoolsteward")};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(SPOOLSTEWARD_BINARY, argv.data());
            _exit(127);
        }
        return true;
    }

    // Waits until the program runs with its break signals taken over (its
    // machine is up), or has ended; true when it runs.
    bool WaitUntilRunning() {
        return WaitFor([this] { return SignalsTaken(); });
    }

    // Waits until `condition` holds, while the program runs; false when it
    // ended first or `limit` passed.
    template <typename Condition>
    bool WaitFor(Condition condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (condition()) return true;
            if (Ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Waits for the end and returns the exit status as waitpid gives it.
    int Wait() {
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
        pid_ = -1;
        if (ended_) status = endStatus_;
        return status;
    }

    void Signal(int hostSignal) { kill(pid_, hostSignal); }
    pid_t Pid() const { return pid_; }

    std::string Output() const { return Read(root_ / "stdout.txt"); }
    std::string Errors() const { return Read(root_ / "stderr.txt"); }

private:
    bool Ended() {
        int status;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        ended_ = true;
        endStatus_ = status;
        pid_ = -1;
        return true;
    }

    // The program runs and blocks exactly the four signals the machine
    // takes over (a runtime starting up may block all for a moment).
    bool SignalsTaken() const {
        std::error_code error;
        auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", error);
        if (error || exe.filename() != std::filesystem::path(SPOOLSTEWARD_BINARY).filename()) return false;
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

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int endStatus_ = 0;
};
