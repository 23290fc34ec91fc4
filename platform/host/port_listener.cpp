// The loopback listener of the raw print port and the LPD input.
//
// Design notes: a listener's process and its connections.
// - listening: the listener's process accepts while fewer than
//   kPortConnections places are taken (`serving`), else waits for a place
//   (AwaitPlace); a connection it accepts takes a place and gets an idle
//   timer, a job timer and a process of its own (`running`).
// - serving: the connection's process runs the port's serve function; its
//   reads (ReadPortConnection) end at the listener's stop or when a timer
//   expires. A whole job is stored by a print job (StorePortJob) while the
//   connection's process waits for its end (PortJobEnded). The process
//   frees the place when serve returns.
// - stopping: StopPortListener raises `stopFd`; the listener's process
//   ends, connections that wait for data end, and it waits until no place
//   is taken and no process runs. Print jobs are ended before by
//   StopPrintJobs, so no connection waits for one.
#include "host/port_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "dos/dos_calls.h"
#include "host/bridge_print.h"
#include "host/host_job_names.h"
#include "host/idle_timer.h"
#include "host/protocol/bridge_protocol.h"
#include "platform/dos.h"
#include "utility/host_text.h"

namespace bridge {

struct PortListener {
    std::string name;
    int fd = -1;
    int stopFd = -1;
    PortLimits limits;
    ServePortConnection serve = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    int serving = 0;         // places taken by connections
    int running = 0;         // connections' processes
    bool listening = false;  // the listener's process runs
    bool stopping = false;
};

namespace {

// A stored job's end, which its connection's process waits for.
struct PortJobEnd {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    UQUAD bytes = 0;
    std::string error;
};

void Log(const std::string& port, const std::string& name, UQUAD bytes, const std::string& peer,
         const std::string& user) {
    std::string who = user.empty() ? "" : " (user " + utility::HostText(PortJobName(user, "?")) + ")";
    fprintf(stderr, "spoolsteward: %s: \"%s\", %llu bytes, from %s%s\n", port.c_str(), utility::HostText(name).c_str(),
            static_cast<unsigned long long>(bytes), peer.c_str(), who.c_str());
}

void PortJobEnded(void* context, UQUAD bytes, const std::string& error) {
    auto* end = static_cast<PortJobEnd*>(context);
    std::lock_guard<std::mutex> guard(end->mutex);
    end->ended = true;
    end->bytes = bytes;
    end->error = error;
    end->changed.notify_all();  // under the lock: the record may go the moment it is released
}

LONG ConnectionProcess() {
    auto* connection = static_cast<PortConnection*>(IExec->FindTask(nullptr)->tc_UserData);
    PortListener* listener = connection->listener;
    listener->serve(connection);
    DeleteIdleTimer(connection->idle);
    DeleteIdleTimer(connection->jobLimit);
    close(connection->fd);
    delete connection;
    std::lock_guard<std::mutex> guard(listener->mutex);
    --listener->serving;
    --listener->running;
    listener->changed.notify_all();
    return 0;
}

std::string PeerText(const sockaddr_in& address) {
    char host[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(address.sin_port));
}

// The connection's time-outs count from before its accept, so that they
// have begun once the connection has left the listen queue.
void Accept(PortListener* listener) {
    IdleTimer* idle = CreateIdleTimer(listener->limits.idleSeconds);
    IdleTimer* jobLimit = CreateIdleTimer(listener->limits.jobSeconds);
    sockaddr_in from{};
    socklen_t size = sizeof from;
    int fd = accept4(listener->fd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
    if (fd < 0 || !idle || !jobLimit) {
        if (fd >= 0) close(fd);
        DeleteIdleTimer(idle);
        DeleteIdleTimer(jobLimit);
        return;
    }
    auto* connection = new PortConnection();
    connection->fd = fd;
    connection->peer = PeerText(from);
    connection->listener = listener;
    connection->idle = idle;
    connection->jobLimit = jobLimit;
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&ConnectionProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>(listener->name.c_str())},
                            {NP_UserData, reinterpret_cast<uintptr_t>(connection)},
                            {TAG_DONE, 0}};
    std::lock_guard<std::mutex> guard(listener->mutex);
    if (dos::calls::CreateNewProc(nullptr, tags)) {
        ++listener->serving;
        ++listener->running;
        return;
    }
    close(fd);
    DeleteIdleTimer(idle);
    DeleteIdleTimer(jobLimit);
    delete connection;
}

// Waits until a connection may be served; FALSE at the stop.
bool AwaitPlace(PortListener* listener) {
    std::unique_lock<std::mutex> lock(listener->mutex);
    listener->changed.wait(lock, [listener] { return listener->serving < kPortConnections || listener->stopping; });
    return !listener->stopping;
}

LONG ListenerProcess() {
    auto* listener = static_cast<PortListener*>(IExec->FindTask(nullptr)->tc_UserData);
    while (AwaitPlace(listener)) {
        pollfd waits[2] = {{listener->stopFd, POLLIN, 0}, {listener->fd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) break;
        if (waits[0].revents) break;
        if (waits[1].revents & POLLIN) Accept(listener);
    }
    std::lock_guard<std::mutex> guard(listener->mutex);
    listener->listening = false;
    listener->changed.notify_all();
    return 0;
}

int Listen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

void FreeListener(PortListener* listener) {
    if (listener->fd >= 0) close(listener->fd);
    if (listener->stopFd >= 0) close(listener->stopFd);
    delete listener;
}

}  // namespace

PortListener* StartPortListener(const char* name, int port, PortLimits limits, ServePortConnection serve) {
    auto* listener = new PortListener();
    listener->name = name;
    listener->limits = limits;
    listener->serve = serve;
    listener->fd = Listen(port);
    listener->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (listener->fd < 0 || listener->stopFd < 0) {
        fprintf(stderr, "spoolsteward: cannot take the %s 127.0.0.1:%d: %s\n", name, port, strerror(errno));
        FreeListener(listener);
        return nullptr;
    }
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&ListenerProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>(listener->name.c_str())},
                            {NP_UserData, reinterpret_cast<uintptr_t>(listener)},
                            {TAG_DONE, 0}};
    std::lock_guard<std::mutex> guard(listener->mutex);
    listener->listening = dos::calls::CreateNewProc(nullptr, tags) != nullptr;
    if (!listener->listening) {
        fprintf(stderr, "spoolsteward: cannot serve the %s\n", name);
        FreeListener(listener);
        return nullptr;
    }
    return listener;
}

void StopPortListener(PortListener* listener) {
    if (!listener) return;
    {
        std::unique_lock<std::mutex> lock(listener->mutex);
        listener->stopping = true;
        listener->changed.notify_all();
        uint64_t one = 1;
        (void)!write(listener->stopFd, &one, sizeof one);
        listener->changed.wait(
            lock, [listener] { return !listener->listening && listener->serving == 0 && listener->running == 0; });
    }
    FreeListener(listener);
}

PortRead ReadPortConnection(PortConnection* connection, void* buffer, ULONG size, ULONG* got) {
    for (;;) {
        pollfd waits[4] = {{connection->listener->stopFd, POLLIN, 0},
                           {connection->fd, POLLIN, 0},
                           {IdleTimerFd(connection->idle), POLLIN, 0},
                           {IdleTimerFd(connection->jobLimit), POLLIN, 0}};
        if (poll(waits, 4, -1) < 0) {
            if (errno == EINTR) continue;
            return PORT_FAILED;
        }
        if (waits[0].revents) return PORT_STOPPED;
        if (waits[3].revents && IdleTimerExpired(connection->jobLimit)) return PORT_OVERTIME;
        if (waits[1].revents) {
            TouchIdleTimer(connection->idle);  // before the read: data came by now
            ssize_t n = read(connection->fd, buffer, size);
            if (n > 0) {
                int on = 1;
                setsockopt(connection->fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
                *got = static_cast<ULONG>(n);
                return PORT_DATA;
            }
            if (n == 0) return PORT_END;
            if (errno != EINTR && errno != EAGAIN) return PORT_FAILED;
        } else if (waits[2].revents && IdleTimerExpired(connection->idle)) {
            return PORT_IDLE;
        }
    }
}

std::string PortReadText(PortRead read) {
    switch (read) {
        case PORT_END:
            return "the connection ended";
        case PORT_IDLE:
            return "the client sent nothing for the idle time-out";
        case PORT_OVERTIME:
            return "the job took longer than the port's time limit";
        case PORT_STOPPED:
            return "the machine shut down";
        default:
            return "the connection failed: " + std::string(strerror(errno));
    }
}

bool PausePortConnection(PortConnection* connection, ULONG millis) {
    return PauseUnlessStopped(millis, connection->listener->stopFd);
}

void RestartPortJobLimit(PortConnection* connection) {
    TouchIdleTimer(connection->jobLimit);
}

std::string StorePortJob(PortConnection* connection, const std::string& title, const char* fallback, int dataFd,
                         const std::string& user) {
    PortJobEnd end;
    PrintJob job;
    job.dataFd = dataFd;
    job.name = PortJobName(title, fallback);
    job.hostName = PortJobHostName(title);
    job.owner = CheckedOwner(user);
    job.raw = true;
    job.convert = true;
    job.ended = &PortJobEnded;
    job.context = &end;
    if (!StartPrintJob(job)) return "the job cannot be printed now (too many prints at once, or a shutdown)";
    std::unique_lock<std::mutex> lock(end.mutex);
    end.changed.wait(lock, [&end] { return end.ended; });
    TouchIdleTimer(connection->idle);  // the wait for the printer is not the client's silence
    if (end.error.empty()) Log(connection->listener->name, job.name, end.bytes, connection->peer, user);
    return end.error;
}

void ResetPortConnection(PortConnection* connection) {
    linger reset = {1, 0};
    setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

std::string PortJobName(const std::string& text, const char* fallback) {
    std::string name = TitleAsName(utility::MachineText(text).substr(0, kMaxNameLength));
    return NameIsValid(name) ? name : fallback;
}

std::string PortJobHostName(const std::string& text) {
    return PortJobName(text, "").empty() ? "" : HostNameToKeep(text);
}

void LogPortDrop(const PortConnection* connection, const std::string& job, const std::string& why) {
    fprintf(stderr, "spoolsteward: %s: dropped %s from %s: %s\n", connection->listener->name.c_str(),
            utility::HostText(job).c_str(), connection->peer.c_str(), why.c_str());
}

}  // namespace bridge
