// A virtual X server for one test, with xdotool to give it real key
// presses and clicks. Usable() says why a test must be skipped where no
// such server can run.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class VirtualX {
public:
    // Starts the server and makes it the DISPLAY.
    VirtualX() {
        if (!Executable("/usr/bin/Xvfb") || !Executable("/usr/bin/xdotool")) {
            why_ = "Xvfb or xdotool is not installed (scripts/install-deps brings them)";
            return;
        }
        display_ = ":" + std::to_string(90 + getpid() % 100);
        std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        pid_ = fork();
        if (pid_ == 0) {
            // A test that crashes takes its X server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        struct stat st;
        for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stat(socket.c_str(), &st) != 0) {
            why_ = "the virtual X server did not start";
            return;
        }
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~VirtualX() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    // Empty when the server runs; else why not.
    const std::string& Unusable() const { return why_; }

    // The server's display name, for X clients a test starts.
    const std::string& Display() const { return display_; }

    // Runs xdotool for at most ten seconds (a search with --sync waits).
    int Xdotool(const std::string& args) const {
        std::string cmd = "DISPLAY=" + display_ + " timeout 10 /usr/bin/xdotool " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }

private:
    static bool Executable(const char* path) { return access(path, X_OK) == 0; }

    std::string display_;
    std::string why_;
    pid_t pid_ = -1;
};
