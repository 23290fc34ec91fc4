// What all sinks share: the abort event, host paths, the write loop, and
// making a sink from its host.conf value.
#include "devices/sinks/sink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "devices/sinks/character_device_sink.h"
#include "devices/sinks/file_sink.h"
#include "devices/sinks/simulated_printer.h"
#include "devices/sinks/tcp_sink.h"
#include "dos/dos_platform.h"
#include "machine/root.h"

namespace sinks {

AbortEvent::AbortEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

AbortEvent::~AbortEvent() {
    if (fd_ >= 0) close(fd_);
}

void AbortEvent::Raise() {
    raised_ = true;
    uint64_t one = 1;
    if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

void AbortEvent::Clear() {
    raised_ = false;
    uint64_t count;
    if (fd_ >= 0) (void)!read(fd_, &count, sizeof count);
}

std::string SinkPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return host::RootPath() + "/" + path;
}

WriteResult WriteAll(int fd, const UBYTE* data, ULONG length, const AbortEvent& abort, bool socket) {
    WriteResult result;
    // A printer driver without poll support reports "writable" while it
    // refuses data; after such a refusal only the abort is waited for, a
    // little while, so the loop never spins.
    bool refused = false;
    while (result.written < length) {
        if (abort.Raised()) {
            result.how = WriteResult::Aborted;
            return result;
        }
        ssize_t n = socket ? send(fd, data + result.written, length - result.written, MSG_NOSIGNAL)
                           : write(fd, data + result.written, length - result.written);
        if (n > 0) {
            result.written += static_cast<ULONG>(n);
            refused = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            result.how = WriteResult::Failed;
            result.cause = dos::ErrnoToDos(errno);
            return result;
        }
        pollfd waits[2] = {{abort.Fd(), POLLIN, 0}, {fd, POLLOUT, 0}};
        poll(waits, refused ? 1 : 2, refused ? 10 : -1);
        refused = true;
    }
    return result;
}

namespace {

// The sink a value names, not yet set up; NULL for none.
std::unique_ptr<Sink> SinkOfValue(const std::string& value, const std::string& device, ULONG unit) {
    std::string kind = value.substr(0, value.find(':'));
    std::string rest = value.find(':') == std::string::npos ? "" : value.substr(value.find(':') + 1);
    if (kind == "file" && !rest.empty()) return std::make_unique<FileSink>(SinkPath(rest));
    if (kind == "device" && !rest.empty()) return std::make_unique<CharacterDeviceSink>(rest);
    if (kind == "tcp") {
        size_t colon = rest.rfind(':');
        if (colon != std::string::npos && colon > 0 && colon + 1 < rest.size()) {
            return std::make_unique<TcpSink>(rest.substr(0, colon), rest.substr(colon + 1));
        }
    }
    if (kind == "simulated") {
        std::string stem = device.substr(0, device.find('.'));
        std::string path = rest.empty() ? "Output/" + stem + std::to_string(unit) : rest;
        return std::make_unique<SimulatedPrinter>(device, unit, SinkPath(path));
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Sink> MakeSink(const std::string& value, const std::string& device, ULONG unit, std::string* error) {
    auto sink = SinkOfValue(value, device, unit);
    if (!sink) {
        *error = "\"" + value + "\" names no sink (file:PATH, device:PATH, tcp:HOST:PORT or simulated)";
        return nullptr;
    }
    if (!sink->SetUp(error)) return nullptr;
    return sink;
}

}  // namespace sinks
