// Running ghostscript within limits (ghostscript_job.h).
//
// The child is forked and, before it becomes gs, does only what is safe
// between fork and exec in a process of many threads: it moves the
// descriptors into place, closes every other one, sets its limits and
// calls execv. The parent waits on the child's pidfd, its error pipe and
// the stop descriptor, up to the deadline; at the deadline or the stop it
// kills the child and reaps it, so no run outlives its call.
#include "host/ghostscript_job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace bridge {

const char* const ghostscriptProgram = "/usr/bin/gs";

namespace {

// What is kept of ghostscript's messages: its last words say why it failed.
const size_t keptMessages = 4096;

// The hard limit a little above the soft one, so that the soft one's
// signal (SIGXCPU, SIGXFSZ) tells which limit it was.
void Limit(int resource, UQUAD value) {
    rlimit limit = {static_cast<rlim_t>(value), static_cast<rlim_t>(value + 1)};
    setrlimit(resource, &limit);
}

[[noreturn]] void BecomeGhostscript(char* const* argv, int inFd, int outFd, int errFd,
                                    const GhostscriptLimits& limits) {
    // Moved above the standard three first, so that no dup2 overwrites another.
    int in = fcntl(inFd, F_DUPFD, 3), out = fcntl(outFd, F_DUPFD, 3), err = fcntl(errFd, F_DUPFD, 3);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    syscall(SYS_close_range, 3U, ~0U, 0U);
    Limit(RLIMIT_AS, limits.memoryBytes);
    Limit(RLIMIT_CPU, limits.cpuSeconds);
    Limit(RLIMIT_FSIZE, limits.outputBytes);
    Limit(RLIMIT_CORE, 0);
    execv(argv[0], argv);
    _exit(127);
}

// Ghostscript's words on what went wrong: its first error line, else its
// last line, without blanks around it.
std::string LastWords(const std::string& messages) {
    size_t error = messages.find("Error");
    size_t end = error != std::string::npos ? messages.find('\n', error) : messages.find_last_not_of(" \t\r\n") + 1;
    if (error == std::string::npos && end == 0) return "";
    if (end == std::string::npos) end = messages.size();
    size_t begin = messages.find_last_of('\n', end - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::string line = messages.substr(begin, end - begin);
    size_t first = line.find_first_not_of(" \t*"), last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : line.substr(first, last + 1 - first);
}

std::string ExitText(int status, const GhostscriptLimits& limits, const std::string& messages) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    // Past the hard CPU limit the kernel kills it (this code kills only on
    // its own limits, which it says itself).
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
        return "ghostscript took more than " + std::to_string(limits.cpuSeconds) + " seconds of CPU time";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        return "ghostscript's output grew past " + std::to_string(limits.outputBytes >> 20) + " MiB";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "ghostscript cannot be run";
    std::string words = LastWords(messages);
    if (messages.find("VMerror") != std::string::npos || messages.find("out of memory") != std::string::npos)
        return "ghostscript ran out of its " + std::to_string(limits.memoryBytes >> 20) + " MiB of memory";
    return "ghostscript failed" + (words.empty() ? std::string() : ": " + words);
}

}  // namespace

std::string RunGhostscript(int inFd, int outFd, const std::string& device, const std::vector<std::string>& options,
                           const GhostscriptLimits& limits, int stopFd) {
    std::vector<std::string> args = {ghostscriptProgram, "-q",         "-dSAFER",           "-dBATCH",
                                     "-dNOPAUSE",        "-dNOPROMPT", "-sDEVICE=" + device};
    args.insert(args.end(), options.begin(), options.end());
    // The document's output goes to standard output, PostScript's own
    // prints to the messages.
    args.insert(args.end(), {"-sOutputFile=%stdout", "-sstdout=%stderr", "-"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int messages[2];
    if (pipe2(messages, O_CLOEXEC) != 0) return "ghostscript cannot be run: " + std::string(strerror(errno));
    pid_t pid = fork();
    if (pid == 0) BecomeGhostscript(argv.data(), inFd, outFd, messages[1], limits);
    close(messages[1]);
    int pidFd = pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (pid < 0 || pidFd < 0) {
        std::string why = "ghostscript cannot be run: " + std::string(strerror(errno));
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(messages[0]);
        return why;
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
    std::string text, why;
    bool exited = false;
    int messagesFd = messages[0];  // -1 once ghostscript closed its side
    while (!exited && why.empty()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            why = "ghostscript took longer than " + std::to_string(limits.seconds) + " seconds";
            break;
        }
        pollfd waits[3] = {{pidFd, POLLIN, 0}, {messagesFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int n = poll(waits, stopFd >= 0 ? 3 : 2, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (n < 0 && errno != EINTR) why = "ghostscript cannot be waited for: " + std::string(strerror(errno));
        if (n <= 0) continue;
        if (waits[2].revents) why = "the machine shut down before the document was converted";
        if (waits[1].revents) {
            char buffer[1024];
            ssize_t got = read(messagesFd, buffer, sizeof buffer);
            if (got > 0) text.append(buffer, static_cast<size_t>(got));
            if (got == 0) messagesFd = -1;
            if (text.size() > keptMessages) text.erase(0, text.size() - keptMessages);
        }
        exited = waits[0].revents != 0;
    }
    if (!why.empty()) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // What it wrote last, after its exit.
    for (char buffer[1024];;) {
        ssize_t got = read(messages[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(messages[0]);
    close(pidFd);
    if (why.empty()) why = ExitText(status, limits, text);
    // A document ghostscript cannot read may still end well, with no page made.
    if (why.empty() && text.find("No pages will be processed") != std::string::npos)
        why = "ghostscript found no pages in it: " + LastWords(text);
    return why;
}

}  // namespace bridge
