// The program start of the bridge; see bridge_start.h.
#include "host/bridge_start.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "dos/dos_boot.h"
#include "exec/kernel.h"
#include "host/bridge_print.h"
#include "host/protocol/bridge_protocol.h"

namespace bridge {

namespace {

// Set together by SetHostProgram and read by ServeStart. Only the pointer to the name is kept, so
// the string must outlive every later start.
CONST_STRPTR programName = nullptr;
LONG (*programEntry)() = nullptr;

}  // namespace

void SetHostProgram(CONST_STRPTR name, LONG (*entry)()) {
    programName = name;
    programEntry = entry;
}

// The return value only says whether the request was a start; *ok tells how it went. A refusal
// thus returns true with *ok false and the reason in *text. `fields` must hold at least one entry.
bool ServeStart(const std::vector<std::string>& fields, int terminal, bool* ok, std::string* text) {
    if (fields[0] != "start" || fields.size() != 2) return false;
    *ok = false;
    if (!programEntry) {
        *text = "the machine runs no program to start again";
        return true;
    }
    // A copy started before the host's own has claimed the program would
    // claim it in its place, and the host's copy would end as the second.
    if (!ProgramServes()) {
        *text = "its program is still starting";
        return true;
    }
    // The tasks's callbacks capture this line and the locals below by reference, so once StartTask
    // has succeeded the function must not return before `finish` has run.
    std::string line = fields[1] + "\n";
    std::mutex mutex;
    std::condition_variable endedChanged;
    bool ended = false;
    LONG result = 0;
    kernel::TaskStart start;
    start.name = programName;
    start.isProcess = true;
    start.prepare = [&](Task* task) {
        auto* process = reinterpret_cast<Process*>(task);
        process->pr_Arguments = line.data();
        // The copy gets a descriptor of its own, so closing `terminal` elsewhere does not take its
        // console away; -1 stands for no terminal sent.
        dos::PrepareShellProcess(process, programName, terminal >= 0 ? fcntl(terminal, F_DUPFD_CLOEXEC, 0) : -1);
    };
    start.body = [&] { result = programEntry(); };
    start.finish = [&](Task* task) {
        dos::ReleaseProcessResources(reinterpret_cast<Process*>(task));
        // Held through notify_all: the waiter could otherwise see `ended`, return and destroy the
        // condition variable while it is still being notified.
        std::lock_guard<std::mutex> guard(mutex);
        ended = true;
        endedChanged.notify_all();
    };
    {
        // Scoped to the start alone, so that the kernel lock is not held during the wait, which
        // lasts as long as the copy runs.
        kernel::KernelLock lock;
        if (!kernel::StartTask(start)) {
            *text = "cannot start the program now";
            return true;
        }
    }
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a copy that ended before the wait began, as well as spurious wakeups.
    endedChanged.wait(lock, [&] { return ended; });
    *ok = true;
    *text = std::to_string(result);
    return true;
}

bool HandOverStart(const std::string& socketPath, const std::string& line, LONG* result, std::string* why) {
    if (!FieldIsClean(line) || line.size() + 16 > kMaxRequest) {
        *why = "its arguments cannot be handed over (too long, or with control characters)";
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, because strcpy also writes the closing NUL.
    if (socketPath.size() >= sizeof address.sun_path) {
        *why = "the path of its socket is too long: " + socketPath;
        return false;
    }
    std::strcpy(address.sun_path, socketPath.c_str());
    int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The order matters: each step runs only if the one before succeeded, and errno is read for
    // the text before close can change it.
    if (sock < 0 || connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !SendRequest(sock, {"start", line}, STDOUT_FILENO)) {
        *why = std::string("its socket ") + socketPath + " does not answer: " + strerror(errno);
        if (sock >= 0) close(sock);
        return false;
    }
    std::string answer;
    bool answered = ReceiveAnswer(sock, &answer);
    close(sock);
    std::vector<std::string> fields = SplitFields(answer);
    if (!answered || fields.size() != 2) {
        *why = "it ended before the program did";
        return false;
    }
    // ServeStart's two outcomes arrive here: "ok" with the result in decimal, so "20" gives 20, or
    // a refusal whose second field is the reason.
    if (fields[0] != "ok") {
        *why = fields[1];
        return false;
    }
    *result = static_cast<LONG>(std::strtol(fields[1].c_str(), nullptr, 10));
    return true;
}

}  // namespace bridge
