// The TCP printer port sink.
#include "devices/sinks/tcp_sink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace sinks {

namespace {

const int connectTimeoutMs = 5000;
const int retryMs = 1000;          // a write to a printer that is not there tries again after this
const int drainTimeoutMs = 10000;  // how long the end of a job waits for the printer to take it

// A non-blocking connection to one of the host's addresses, or -1. An
// abort (when given) ends the wait for it.
int ConnectTo(const addrinfo* address, const AbortEvent* abort) {
    int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) return -1;
    if (connect(fd, address->ai_addr, address->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
        pollfd waits[2] = {{fd, POLLOUT, 0}, {abort ? abort->Fd() : -1, POLLIN, 0}};
        if (poll(waits, 2, connectTimeoutMs) > 0 && (waits[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
        }
    }
    close(fd);
    return -1;
}

}  // namespace

bool TcpSink::Connect(bool abortable) {
    if (fd_ >= 0) return true;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host_.c_str(), port_.c_str(), &hints, &addresses) != 0) return false;
    for (addrinfo* address = addresses; address && fd_ < 0; address = address->ai_next) {
        fd_ = ConnectTo(address, abortable ? &abort_ : nullptr);
    }
    freeaddrinfo(addresses);
    return fd_ >= 0;
}

PrinterLines TcpSink::Query() {
    std::lock_guard<std::mutex> guard(mutex_);
    PrinterLines lines;
    lines.selected = Connect(false);  // an abort is for the writes
    return lines;
}

WriteResult TcpSink::Write(const UBYTE* data, ULONG length) {
    int fd;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (Connect(true)) {
                fd = fd_;
                break;
            }
        }
        pollfd wait = {abort_.Fd(), POLLIN, 0};
        poll(&wait, 1, retryMs);
        if (abort_.Raised()) return {0, WriteResult::Aborted};
    }
    WriteResult result = WriteAll(fd, data, length, abort_, true);
    if (result.how == WriteResult::Failed) {
        // The printer dropped the connection; the next write makes a new one.
        std::lock_guard<std::mutex> guard(mutex_);
        close(fd_);
        fd_ = -1;
    }
    return result;
}

void TcpSink::Close() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (fd_ < 0) return;
    // A plain close with unread data from the printer would reset the
    // connection and could drop the job's end: say "no more data", then let
    // the printer close its side.
    shutdown(fd_, SHUT_WR);
    char discard[4096];
    for (;;) {
        pollfd waits[2] = {{fd_, POLLIN, 0}, {abort_.Fd(), POLLIN, 0}};
        if (poll(waits, 2, drainTimeoutMs) <= 0 || abort_.Raised()) break;
        ssize_t n = read(fd_, discard, sizeof discard);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    close(fd_);
    fd_ = -1;
}

}  // namespace sinks
