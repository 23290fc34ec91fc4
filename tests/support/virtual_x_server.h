// A virtual X server (Xvfb) of the test's own, and xdotool to give it real
// X input. Tests that need one skip, with the reason, where it cannot run.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class VirtualXServer {
public:
    ~VirtualXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the server; empty when it runs, else why it does not.
    std::string Start() {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
            return "Xvfb or xdotool is not installed (scripts/install-deps brings them)";
        display_ = ":" + std::to_string(90 + getpid() % 100);
        std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        pid_ = fork();
        if (pid_ == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        struct stat st;
        for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return stat(socket.c_str(), &st) == 0 ? "" : "the virtual X server did not start";
    }

    const std::string& Display() const { return display_; }

    // Runs xdotool for at most ten seconds (a search with --sync waits).
    int Xdotool(const std::string& args) const {
        std::string cmd = "DISPLAY=" + display_ + " timeout 10 /usr/bin/xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

private:
    std::string display_;
    pid_t pid_ = -1;
};
