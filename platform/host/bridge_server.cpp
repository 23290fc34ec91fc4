// The bridge's server: a process "bridge" of the machine that accepts on
// the root's Unix socket and answers each request (bridge_protocol.h). The
// raw print port has a listener of its own (print_port.h).
//
// Each connection is served by a process of its own, "bridge connection",
// so that a client slow to send its request (it has a time-out) holds up
// nobody else. At most maxConnections are served at once; meanwhile the
// others wait in the socket's queue.
//
// Only peers of the machine's own user are served: the socket is mode
// 0600 in the private root, and each peer's credentials are checked too.
#include <poll.h>
#include <pwd.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "devices/port/port_device.h"
#include "devices/sinks/simulated_printer.h"
#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "host/bridge.h"
#include "host/bridge_display.h"
#include "host/bridge_exchange.h"
#include "host/bridge_gadgets.h"
#include "host/bridge_port.h"
#include "host/bridge_print.h"
#include "host/bridge_start.h"
#include "host/bridge_toolkit.h"
#include "host/bridge_windows.h"
#include "host/bridge_workbench.h"
#include "host/host_job_names.h"
#include "host/ipp_server.h"
#include "host/lpd_server.h"
#include "host/print_port.h"
#include "host/protocol/bridge_protocol.h"
#include "host/protocol/machine_root.h"
#include "machine/root.h"
#include "utility/host_text.h"

namespace bridge {

namespace {

const int requestTimeoutMs = 5000;
const int maxConnections = 16;

// Shared by the bridge's process, the connection processes and StopBridge. The mutex guards
// connections, stopping and ended, and a change to one of them that a waiter looks for is followed
// by a notify on changed.
struct Server {
    int unixFd = -1;
    int stopFd = -1;  // raised by StopBridge
    std::mutex mutex;
    std::condition_variable changed;
    int connections = 0;  // being served
    bool stopping = false;
    bool ended = false;
};
// Set before the bridge's process is created, since that process and its connections read it
// without a check. It is deleted only after ended is set, or when the start failed and no process
// exists.
Server* server = nullptr;

void AnswerHostText(int fd, bool ok, const std::string& hostText) {
    std::string line = JoinFields({ok ? "ok" : "error", hostText});
    (void)!send(fd, line.data(), line.size(), MSG_NOSIGNAL);
}

// Answers are machine texts, and go to the host in UTF-8.
void Answer(int fd, bool ok, const std::string& text) {
    AnswerHostText(fd, ok, utility::HostText(text));
}

bool PeerUser(int fd, uid_t* uid) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    *uid = peer.uid;
    return true;
}

bool SamePeerUser(int fd) {
    uid_t uid;
    return PeerUser(fd, &uid) && uid == geteuid();
}

// The user name of the connecting client, from its credentials; "" when
// the host has no name for it.
std::string PeerOwner(int fd) {
    uid_t uid;
    passwd entry{}, *found = nullptr;
    char buffer[4096];
    if (!PeerUser(fd, &uid) || getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return "";
    return CheckedOwner(found->pw_name);
}

// Reads the request line and the descriptor sent with it (or -1).
bool ReadRequest(int fd, std::string* line, int* passed) {
    *passed = -1;
    // The stop descriptor is watched too, so that a shutdown need not sit out the five seconds of
    // a silent client. A time-out, a poll error and a stop all end as no request.
    pollfd waits[2] = {{fd, POLLIN, 0}, {server->stopFd, POLLIN, 0}};
    if (poll(waits, 2, requestTimeoutMs) <= 0 || waits[1].revents) return false;
    char buffer[kMaxRequest];
    char control[CMSG_SPACE(sizeof(int))];
    iovec data = {buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // One call must bring the whole line, since there is no loop to gather pieces. The descriptor
    // arrives with close-on-exec set already.
    ssize_t n = recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    // After a failed recvmsg the control data means nothing, hence the test of n. A descriptor
    // found here is in *passed even when the line is refused below, so the caller has to close it
    // on FALSE as well.
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); n >= 0 && c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int))) {
            std::memcpy(passed, CMSG_DATA(c), sizeof(int));
        }
    }
    // The newline proves that the line is complete: "gadgets" and its newline are 8 bytes, of
    // which 7 go into *line. The same bytes without the newline are refused, and so is a request
    // whose control data was cut short.
    if (n <= 0 || buffer[n - 1] != '\n' || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) return false;
    line->assign(buffer, static_cast<size_t>(n - 1));
    return true;
}

// Only digits pass, so a sign or a space is refused. Nine digits at most give 999999999, which
// fits a ULONG and keeps stoul from throwing.
bool ParseUnit(const std::string& text, ULONG* unit) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *unit = static_cast<ULONG>(std::stoul(text));
    return true;
}

// Returns TRUE when the connection went to a print job, which answers it.
// `hostName` is the job's name as the host sent it.
bool ServePrint(int fd, const std::vector<std::string>& fields, const std::string& hostName, int passed) {
    PrintJob job;
    job.name = fields[1];
    // Kept for the host (host_job_names.h).
    job.hostName = HostNameToKeep(hostName);
    job.owner = PeerOwner(fd);
    job.raw = fields[2] == "1";
    job.convert = !job.raw;  // raw: the client's data as it is
    if (fields[3] != "-") job.device = fields[3];
    if (passed < 0) {
        Answer(fd, false, "no data came with the request");
    } else if (fields[2] != "0" && fields[2] != "1") {
        Answer(fd, false, "the raw field is 0 or 1");
    } else if (!NameIsValid(job.name)) {
        Answer(fd, false, kBadName);
    } else if (!job.device.empty() && (!NameIsValid(job.device) || !ParseUnit(fields[4], &job.unit))) {
        Answer(fd, false, "bad device or unit");
    } else {
        job.dataFd = passed;
        job.replyFd = fd;
        if (StartPrintJob(job)) return true;
        Answer(fd, false, "cannot start a printing process now");
        return false;
    }
    if (passed >= 0) close(passed);
    return false;
}

void ServeBreak(int fd, const std::vector<std::string>& fields) {
    static const char letters[] = "CDEF";
    const std::string& letter = fields[2];
    const char* at = letter.size() == 1 ? std::strchr(letters, letter[0]) : nullptr;
    // strchr also finds the string's closing zero, so a field holding a single zero byte would
    // give a pointer to it; the second test refuses that.
    if (!at || !*at) {
        Answer(fd, false, "the break is C, D, E or F");
        return;
    }
    // The four break signals are neighbouring bits in the order of the letters: "E" is at index 2,
    // and CTRL-C's bit shifted left by 2 is CTRL-E's.
    ULONG signal = SIGBREAKF_CTRL_C << (at - letters);
    // One hold of the lock spans the search and the signal, so that the task cannot end between
    // the two.
    kernel::KernelLock lock;
    Task* task = exec::FindTask(fields[1].c_str());
    if (task) exec::Signal(task, signal);
    Answer(fd, task != nullptr, task ? "sent" : "no task named \"" + fields[1] + "\"");
}

// A simulated printer's state, shown or set; any other output's state,
// only shown, since a real printer's state is its own.
void ServePrinter(int fd, const std::vector<std::string>& fields) {
    ULONG unit;
    sinks::SimulatedPrinterState state;
    std::string output;
    if (!ParseUnit(fields[2], &unit) || (!sinks::GetSimulatedPrinterState(fields[1].c_str(), unit, &state) &&
                                         !port::DescribePortUnit(fields[1], unit, &output))) {
        Answer(fd, false, "host.conf puts no printer at " + fields[1] + " unit " + fields[2]);
        return;
    }
    if (!output.empty()) {
        if (fields.size() > 3) {
            Answer(fd, false, fields[1] + " unit " + fields[2] + " is no simulated printer: its state cannot be set");
        } else {
            Answer(fd, true, output);
        }
        return;
    }
    for (size_t i = 3; i < fields.size(); ++i) {
        if (!sinks::ApplyStateWord(fields[i], &state)) {
            Answer(fd, false, "unknown state \"" + fields[i] + "\"");
            return;
        }
    }
    sinks::SetSimulatedPrinterState(fields[1].c_str(), unit, state);
    Answer(fd, true, sinks::DescribeState(state));
}

// The first field of a request that names host files by their host paths
// (a screenshot's file, dropped files), or none.
size_t FirstHostPath(const std::vector<std::string>& fields) {
    if (fields[0] == "screenshot") return 1;
    if (fields[0] == "workbench" && fields.size() > 1) return fields[1] == "drop" ? 4 : fields[1] == "dropon" ? 3 : 0;
    return 0;
}

// A request's texts in the machine's Latin-1, but for its host paths,
// which the host's names of files take (the screenshot's writer, the
// Workbench's drop).
std::vector<std::string> MachineFields(std::vector<std::string> fields) {
    size_t hostPaths = FirstHostPath(fields);
    for (size_t i = 0; i < fields.size() && (hostPaths == 0 || i < hostPaths); ++i) {
        fields[i] = utility::MachineText(fields[i]);
    }
    return fields;
}

void Serve(int fd) {
    std::string line, text;
    int passed;
    bool handedOver = false;
    if (!SamePeerUser(fd)) {
        Answer(fd, false, "not your machine");
    } else if (!ReadRequest(fd, &line, &passed)) {
        Answer(fd, false, "no request");
        if (passed >= 0) close(passed);
    } else {
        std::vector<std::string> hostFields = SplitFields(line);
        std::vector<std::string> fields = MachineFields(hostFields);
        if (fields[0] == "print" && fields.size() == 5) {
            handedOver = ServePrint(fd, fields, hostFields[1], passed);
            passed = -1;
        } else if (fields[0] == "break" && fields.size() == 3) {
            ServeBreak(fd, fields);
        } else if (fields[0] == "printer" && fields.size() >= 3) {
            ServePrinter(fd, fields);
        } else if (bool ok; ServeDisplay(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeToolkit(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeGadgets(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeWorkbench(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeExchange(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeWindows(fields, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServeStart(fields, passed, &ok, &text)) {
            Answer(fd, ok, text);
        } else if (bool ok; ServePort(fields, &ok, &text)) {
            AnswerHostText(fd, ok, text);
        } else {
            Answer(fd, false, "unknown request");
        }
        if (passed >= 0) close(passed);
    }
    if (!handedOver) close(fd);
}

LONG ConnectionProcess() {
    Serve(static_cast<int>(reinterpret_cast<intptr_t>(IExec->FindTask(nullptr)->tc_UserData)));
    // The count falls only after the connection is finished with. The notify serves both
    // AwaitRoom, which may want the free place, and the bridge's process waiting for zero at its
    // end.
    std::lock_guard<std::mutex> guard(server->mutex);
    --server->connections;
    server->changed.notify_all();
    return 0;
}

void StartConnection(int fd) {
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&ConnectionProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("bridge connection")},
                            {NP_UserData, static_cast<uintptr_t>(fd)},
                            {TAG_DONE, 0}};
    // Held across the creation, so that a connection that ends at once cannot lower the count
    // before it was raised.
    std::lock_guard<std::mutex> guard(server->mutex);
    if (dos::calls::CreateNewProc(nullptr, tags)) {
        ++server->connections;
        return;
    }
    Answer(fd, false, "cannot serve the request now");
    close(fd);
}

// Waits until a connection may be served; FALSE at the stop.
bool AwaitRoom() {
    std::unique_lock<std::mutex> lock(server->mutex);
    server->changed.wait(lock, [] { return server->connections < maxConnections || server->stopping; });
    return !server->stopping;
}

LONG BridgeProcess() {
    // Room is awaited before the accept, so a client beyond the limit stays in the socket's queue.
    // Only this process raises the count, so the room found cannot be taken by another in the
    // meantime.
    while (AwaitRoom()) {
        pollfd waits[2] = {{server->stopFd, POLLIN, 0}, {server->unixFd, POLLIN, 0}};
        // An interrupted poll leaves the zeroed revents as they were, so both tests below fail and
        // the loop starts again.
        if (poll(waits, 2, -1) < 0 && errno != EINTR) break;
        if (waits[0].revents) break;
        if (waits[1].revents & POLLIN) {
            int fd = accept4(server->unixFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) StartConnection(fd);
        }
    }
    // Connections still being served use the server, so ended is set only once the last has
    // counted itself out.
    std::unique_lock<std::mutex> lock(server->mutex);
    server->changed.wait(lock, [] { return server->connections == 0; });
    server->ended = true;
    server->changed.notify_all();
    return 0;
}

int ListenUnix(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        fprintf(stderr, "spoolsteward: the root's path is too long for its bridge socket: %s\n",
                host::RootPath().c_str());
        return -1;
    }
    // A long root's socket lies in the user's runtime drawer, in a drawer of
    // its own that only the user may enter.
    if (path.rfind(host::RootPath() + "/", 0) != 0) {
        std::string drawer = path.substr(0, path.rfind('/'));
        struct stat info;
        if (mkdir(drawer.c_str(), 0700) != 0 && errno != EEXIST) {
            fprintf(stderr, "spoolsteward: cannot make %s: %s\n", drawer.c_str(), strerror(errno));
            return -1;
        }
        if (lstat(drawer.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
            (info.st_mode & 077) != 0) {
            fprintf(stderr, "spoolsteward: %s is not a private drawer of this user\n", drawer.c_str());
            return -1;
        }
    }
    std::strcpy(address.sun_path, path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A socket that answers belongs to another machine on this root; one
    // that does not is left over from a machine that ended without
    // removing it.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        fprintf(stderr, "spoolsteward: another Spoolsteward serves %s already\n", path.c_str());
        close(fd);
        return -1;
    }
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0) {
        fprintf(stderr, "spoolsteward: cannot serve %s: %s\n", path.c_str(), strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

void CloseServer() {
    for (int fd : {server->unixFd, server->stopFd}) {
        if (fd >= 0) close(fd);
    }
    delete server;
    server = nullptr;
}

}  // namespace

std::string BridgeSocketPath() {
    return host::BridgeSocketPath(host::RootPath());
}

bool StartBridge() {
    if (server) return true;
    server = new Server();
    HoldPrintJobs();
    server->unixFd = ListenUnix(BridgeSocketPath());
    server->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (server->unixFd < 0 || server->stopFd < 0) {
        CloseServer();
        return false;
    }
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&BridgeProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("bridge")},
                            {TAG_DONE, 0}};
    if (!dos::calls::CreateNewProc(nullptr, tags)) {
        unlink(BridgeSocketPath().c_str());
        CloseServer();
        return false;
    }
    StartPrintPort();  // without it the bridge still serves; it has said why
    StartLpdInput();   // so too
    StartIppInput();   // so too
    return true;
}

void StopBridge() {
    if (!server) return;
    uint64_t one = 1;
    {
        std::unique_lock<std::mutex> lock(server->mutex);
        server->stopping = true;
        server->changed.notify_all();
        (void)!write(server->stopFd, &one, sizeof one);
        server->changed.wait(lock, [] { return server->ended; });
    }
    unlink(BridgeSocketPath().c_str());
    StopPrintJobs();
    StopPrintPort();
    StopLpdInput();
    StopIppInput();
    CloseServer();
}

}  // namespace bridge
