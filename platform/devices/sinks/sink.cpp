// What all sinks share: the abort event, host paths, the write loop, and
// making a sink from its host.conf value.
#include "devices/sinks/sink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "devices/sinks/character_device_sink.h"
#include "devices/sinks/file_sink.h"
#include "devices/sinks/simulated_printer.h"
#include "devices/sinks/tcp_sink.h"
#include "dos/dos_platform.h"
#include "machine/root.h"

namespace sinks {

// The counter starts at zero, so the descriptor is not readable before the first Raise. It is
// non-blocking so that Clear returns at once on an event nobody raised, instead of hanging its
// caller.
AbortEvent::AbortEvent() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

AbortEvent::~AbortEvent() {
    if (fd_ >= 0) close(fd_);
}

void AbortEvent::Raise() {
    // The flag goes up before the descriptor is signalled, so a task that poll wakes already finds
    // Raised() true.
    raised_ = true;
    uint64_t one = 1;
    if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

void AbortEvent::Clear() {
    raised_ = false;
    uint64_t count;
    // One read sets the whole counter back to zero, so three raises need only one Clear.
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
        // Checked before each attempt, so an abort between two partial writes stops the loop with
        // the bytes sent so far still in the result. A length of 0 never gets here and counts as
        // Done.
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
        // EAGAIN, and a write that took nothing, fall through to the wait below; other errors end
        // the write.
        if (n < 0 && errno != EAGAIN) {
            result.how = WriteResult::Failed;
            result.cause = dos::ErrnoToDos(errno);
            return result;
        }
        // The abort's entry must stay first: after a repeated refusal poll is given a count of 1
        // and looks at that entry alone.
        pollfd waits[2] = {{abort.Fd(), POLLIN, 0}, {fd, POLLOUT, 0}};
        poll(waits, refused ? 1 : 2, refused ? 10 : -1);
        refused = true;
    }
    return result;
}

namespace {

// The kinds of sink: a host.conf value is PREFIX or PREFIX:REST, and the
// factory makes the sink of REST (not yet set up), NULL when REST names none.
struct SinkKind {
    const char* prefix;
    const char* syntax;  // for the user: how a value of this kind is written
    std::unique_ptr<Sink> (*make)(const std::string& rest, const std::string& device, ULONG unit);
};

const SinkKind kSinkKinds[] = {
    {"file", "file:PATH",
     [](const std::string& rest, const std::string&, ULONG) -> std::unique_ptr<Sink> {
         if (rest.empty()) return nullptr;
         return std::make_unique<FileSink>(SinkPath(rest));
     }},
    {"device", "device:PATH",
     [](const std::string& rest, const std::string&, ULONG) -> std::unique_ptr<Sink> {
         if (rest.empty()) return nullptr;
         return std::make_unique<CharacterDeviceSink>(rest);
     }},
    {"tcp", "tcp:HOST:PORT",
     [](const std::string& rest, const std::string&, ULONG) -> std::unique_ptr<Sink> {
         size_t colon = rest.rfind(':');
         if (colon == std::string::npos || colon == 0 || colon + 1 >= rest.size()) return nullptr;
         return std::make_unique<TcpSink>(rest.substr(0, colon), rest.substr(colon + 1));
     }},
    {"simulated", "simulated",
     [](const std::string& rest, const std::string& device, ULONG unit) -> std::unique_ptr<Sink> {
         std::string stem = device.substr(0, device.find('.'));
         std::string path = rest.empty() ? "Output/" + stem + std::to_string(unit) : rest;
         return std::make_unique<SimulatedPrinter>(device, unit, SinkPath(path));
     }},
};

// "file:PATH, device:PATH, tcp:HOST:PORT or simulated"
std::string SinkSyntaxes() {
    std::string text;
    size_t count = std::size(kSinkKinds);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += kSinkKinds[i].syntax;
    }
    return text;
}

}  // namespace

std::unique_ptr<Sink> MakeSink(const std::string& value, const std::string& device, ULONG unit, std::string* error) {
    size_t colon = value.find(':');
    std::string prefix = value.substr(0, colon);
    std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    std::unique_ptr<Sink> sink;
    for (const SinkKind& kind : kSinkKinds) {
        if (prefix == kind.prefix) sink = kind.make(rest, device, unit);
    }
    if (!sink) {
        *error = "\"" + value + "\" names no sink (" + SinkSyntaxes() + ")";
        return nullptr;
    }
    if (!sink->SetUp(error)) return nullptr;
    return sink;
}

}  // namespace sinks
