// The TCP printer port sink.
#include "devices/sinks/tcp_sink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sinks {

namespace {

const int connectTimeoutMs = 5000;
constexpr std::chrono::milliseconds retryWait{1000};  // a write to a printer that is not there tries again after this
const int drainTimeoutMs = 10000;                     // how long the end of a job waits for the printer to take it

// A non-blocking connection to one of the host's addresses, or -1; `stop`
// ends the wait for it.
int ConnectTo(const addrinfo* address, const AbortEvent& stop) {
    int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) return -1;
    if (connect(fd, address->ai_addr, address->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
        pollfd waits[2] = {{fd, POLLOUT, 0}, {stop.Fd(), POLLIN, 0}};
        if (poll(waits, 2, connectTimeoutMs) > 0 && (waits[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
        }
    }
    close(fd);
    return -1;
}

// One attempt: the name is resolved each time, as a printer's address may
// change; -1 when no address takes the connection.
int ConnectToPrinter(const std::string& host, const std::string& port, const AbortEvent& stop) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &addresses) != 0) return -1;
    int fd = -1;
    for (addrinfo* address = addresses; address && fd < 0 && !stop.Raised(); address = address->ai_next) {
        fd = ConnectTo(address, stop);
    }
    freeaddrinfo(addresses);
    return fd;
}

}  // namespace

TcpSink::TcpSink(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {
    connector_ = std::thread([this] { RunConnector(); });
}

TcpSink::~TcpSink() {
    Close();
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    stop_.Raise();
    connector_.join();
}

bool TcpSink::SetUp(std::string* problem) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    int error = getaddrinfo(host_.c_str(), port_.c_str(), &hints, &addresses);
    if (error == 0) {
        freeaddrinfo(addresses);
        return true;
    }
    *problem = "\"" + host_ + ":" + port_ + "\" does not resolve (" + gai_strerror(error) + ")";
    return error == EAI_AGAIN;  // the name server may answer later: off line till then
}

void TcpSink::RunConnector() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || asked_; });
        if (stopping_) return;
        asked_ = false;
        attempting_ = true;
        lock.unlock();
        int fd = ConnectToPrinter(host_, port_, stop_);
        lock.lock();
        attempting_ = false;
        ++attempts_;
        reachable_ = fd >= 0;
        if (fd >= 0 && periodOpen_ && fd_ < 0 && !lost_) {
            fd_ = fd;
        } else if (fd >= 0) {
            close(fd);  // the period that asked has ended: an empty connection prints nothing
        }
        changed_.notify_all();
    }
}

void TcpSink::AskForConnection() {
    asked_ = true;
    changed_.notify_all();
}

bool TcpSink::Open() {
    std::lock_guard<std::mutex> guard(mutex_);
    periodOpen_ = true;
    lost_ = false;
    if (!attempting_) AskForConnection();
    return true;
}

PrinterLines TcpSink::Query() {
    std::lock_guard<std::mutex> guard(mutex_);
    PrinterLines lines;
    lines.selected = fd_ >= 0 || reachable_;
    return lines;
}

void TcpSink::Abort() {
    std::lock_guard<std::mutex> guard(mutex_);
    abort_.Raise();
    changed_.notify_all();
}

// Waits for the period's connection, asking again a while after each
// failed attempt; FALSE when aborted or when the period's connection was
// lost.
bool TcpSink::AwaitConnection(std::unique_lock<std::mutex>& lock) {
    while (fd_ < 0 && !lost_ && !abort_.Raised()) {
        if (!attempting_) AskForConnection();
        ULONG seen = attempts_;
        changed_.wait(lock, [&] { return fd_ >= 0 || abort_.Raised() || attempts_ != seen; });
        if (fd_ < 0 && attempts_ != seen) changed_.wait_for(lock, retryWait, [&] { return abort_.Raised(); });
    }
    return fd_ >= 0;
}

WriteResult TcpSink::Write(const UBYTE* data, ULONG length) {
    int fd;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!AwaitConnection(lock)) {
            WriteResult result;
            result.how = lost_ ? WriteResult::Failed : WriteResult::Aborted;
            return result;
        }
        fd = fd_;
    }
    WriteResult result = WriteAll(fd, data, length, abort_, true);
    if (result.how == WriteResult::Failed) {
        // The printer dropped the connection; the job it got has a gap.
        // A lost connection has no DOS code.
        result.cause = 0;
        std::lock_guard<std::mutex> guard(mutex_);
        close(fd_);
        fd_ = -1;
        lost_ = true;
    }
    return result;
}

WriteResult TcpSink::Close() {
    WriteResult result;
    int fd;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (lost_) result.how = WriteResult::Failed;
        periodOpen_ = false;
        lost_ = false;
        fd = fd_;
        fd_ = -1;
    }
    if (fd < 0) return result;
    // A plain close with unread data from the printer would reset the
    // connection and could drop the job's end: say "no more data", then let
    // the printer close its side. A printer that resets the connection
    // meanwhile did not take all of the job.
    shutdown(fd, SHUT_WR);
    char discard[4096];
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {abort_.Fd(), POLLIN, 0}};
        if (poll(waits, 2, drainTimeoutMs) <= 0 || abort_.Raised()) break;
        ssize_t n = read(fd, discard, sizeof discard);
        if (n == 0) break;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            result.how = WriteResult::Failed;
            break;
        }
    }
    close(fd);
    return result;
}

}  // namespace sinks
