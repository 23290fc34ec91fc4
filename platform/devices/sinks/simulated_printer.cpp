// The simulated printer.
#include "devices/sinks/simulated_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "machine/host_conf.h"

namespace sinks {

// Prints into a host file while imitating a printer whose state is changed from outside. Setters
// and sink for the same device and unit meet in one Shared block, found through a registry: a
// setter changes the state under the block's mutex and signals `changed`, on which a held-up Write
// sleeps. Write loops over waiting for on line, writing a piece and, when a rate is set, pausing
// on timer.device for as long as that piece should take. Abort ends either wait.
struct SimulatedPrinter::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    SimulatedPrinterState state;
};

namespace {

// Guards the map only; each printer's state has its own mutex.
std::mutex registryMutex;
std::map<std::pair<std::string, ULONG>, std::shared_ptr<SimulatedPrinter::Shared>> registry;

// Whoever comes first, setter or sink, creates the block, so a state set before the sink is made
// is still there for it.
std::shared_ptr<SimulatedPrinter::Shared> SharedOf(const std::string& device, ULONG unit) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto& shared = registry[{device, unit}];
    if (!shared) shared = std::make_shared<SimulatedPrinter::Shared>();
    return shared;
}

// A prefix test, so that "simulated:PATH" counts as well as plain "simulated".
bool IsSimulated(const char* device, ULONG unit) {
    const char* value = host::HostConfValue(device, ("unit" + std::to_string(unit)).c_str());
    return value && std::string(value).rfind("simulated", 0) == 0;
}

}  // namespace

bool SetSimulatedPrinterState(const char* device, ULONG unit, const SimulatedPrinterState& state) {
    if (!IsSimulated(device, unit)) return false;
    auto shared = SharedOf(device, unit);
    std::lock_guard<std::mutex> guard(shared->mutex);
    shared->state = state;
    shared->changed.notify_all();
    return true;
}

bool GetSimulatedPrinterState(const char* device, ULONG unit, SimulatedPrinterState* state) {
    if (!IsSimulated(device, unit)) return false;
    auto shared = SharedOf(device, unit);
    std::lock_guard<std::mutex> guard(shared->mutex);
    *state = shared->state;
    return true;
}

// Drops only the registry's references. A sink that still exists keeps its block, but later
// setters get a new one and no longer reach that sink.
void ForgetSimulatedPrinters() {
    std::lock_guard<std::mutex> guard(registryMutex);
    registry.clear();
}

// Changes only the field the word is about, so several words can be applied in turn; on FALSE the
// state is untouched.
bool ApplyStateWord(const std::string& word, SimulatedPrinterState* state) {
    static const std::pair<const char*, SimulatedPrinterState::Line> lines[] = {
        {"online", SimulatedPrinterState::OnLine},
        {"offline", SimulatedPrinterState::OffLine},
        {"busy", SimulatedPrinterState::Busy},
        {"paperout", SimulatedPrinterState::PaperOut}};
    for (const auto& [name, line] : lines) {
        if (word == name) {
            state->line = line;
            return true;
        }
    }
    if (word == "query" || word == "noquery") {
        state->answersDeviceQuery = word == "query";
        return true;
    }
    // Fifteen characters are "slow=" and ten digits, which std::stoull can hold without throwing.
    // "slow=4294967296" gets this far and is then refused because it does not fit a ULONG.
    if (word.rfind("slow=", 0) == 0 && word.size() > 5 && word.size() <= 15 &&
        word.find_first_not_of("0123456789", 5) == std::string::npos) {
        unsigned long long rate = std::stoull(word.substr(5));
        if (rate > 0xFFFFFFFFULL) return false;
        state->bytesPerSecond = static_cast<ULONG>(rate);
        return true;
    }
    return false;
}

std::string DescribeState(const SimulatedPrinterState& state) {
    // Indexed by SimulatedPrinterState::Line, so the order must follow that enum.
    static const char* const names[] = {"online", "offline", "busy", "paperout"};
    return std::string(names[state.line]) + " slow=" + std::to_string(state.bytesPerSecond) +
           (state.answersDeviceQuery ? " query" : " noquery");
}

SimulatedPrinter::SimulatedPrinter(const std::string& device, ULONG unit, std::string path)
    : shared_(SharedOf(device, unit)), path_(std::move(path)) {}

bool SimulatedPrinter::Open() {
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

WriteResult SimulatedPrinter::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return {};
}

PrinterLines SimulatedPrinter::Query() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    switch (shared_->state.line) {
        case SimulatedPrinterState::OffLine:
            return {false, false, false};
        case SimulatedPrinterState::Busy:
            return {true, true, false};
        case SimulatedPrinterState::PaperOut:
            return {true, true, true};  // as a real printer, it is busy without paper
        default:
            return {};
    }
}

bool SimulatedPrinter::AnswersDeviceQuery() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    return shared_->state.answersDeviceQuery;
}

// Abort and Pause make kernel calls under the printer's mutex, and
// printer.device aborts under the kernel lock: so both take the kernel lock
// first, and the two locks are always taken in that order.
void SimulatedPrinter::Abort() {
    kernel::KernelLock kernelLock;
    std::lock_guard<std::mutex> guard(shared_->mutex);
    // Raised under the mutex, so WaitUntilOnLine cannot miss the signal between testing its
    // condition and going to sleep.
    abort_.Raise();
    shared_->changed.notify_all();
    if (timerOut_) exec::AbortIO(&timerOut_->tr_node);
}

bool SimulatedPrinter::WaitUntilOnLine(ULONG* bytesPerSecond) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // When the printer is on line and aborted at once, the abort wins.
    shared_->changed.wait(lock,
                          [&] { return abort_.Raised() || shared_->state.line == SimulatedPrinterState::OnLine; });
    *bytesPerSecond = shared_->state.bytesPerSecond;
    return !abort_.Raised();
}

// Waits `micros` of platform time on timer.device; FALSE when aborted.
bool SimulatedPrinter::Pause(UQUAD micros, TimeRequest* timer) {
    {
        // Testing for the abort and sending the request are one step under both locks: an Abort is
        // either seen here or finds timerOut_ set. Otherwise one in between would go unnoticed
        // until the time ran out.
        kernel::KernelLock kernelLock;
        std::lock_guard<std::mutex> guard(shared_->mutex);
        if (abort_.Raised()) return false;
        timer->tr_node.io_Command = TR_ADDREQUEST;
        timer->tr_time.tv_secs = static_cast<ULONG>(micros / 1000000);
        timer->tr_time.tv_micro = static_cast<ULONG>(micros % 1000000);
        exec::SendIO(&timer->tr_node);
        timerOut_ = timer;
    }
    // Waits with neither lock held, as Abort needs both to cut the request short.
    exec::WaitIO(&timer->tr_node);
    std::lock_guard<std::mutex> guard(shared_->mutex);
    timerOut_ = nullptr;
    return !abort_.Raised();
}

WriteResult SimulatedPrinter::Write(const UBYTE* data, ULONG length) {
    WriteResult result;
    // The timer is the writer task's own, made for a slow print only.
    MsgPort* port = nullptr;
    TimeRequest* timer = nullptr;
    // A write of no bytes is done at once, even off line.
    while (result.written < length) {
        ULONG rate;
        if (!WaitUntilOnLine(&rate)) {
            result.how = WriteResult::Aborted;
            break;
        }
        // A slow printer takes a tenth of a second's worth at a time, so
        // that a change of its state takes effect soon.
        ULONG piece = length - result.written;
        // At 1000 bytes per second a piece is 100 bytes; at 5, rate / 10 is 0 and the minimum of
        // one byte keeps the loop moving.
        if (rate) piece = std::min(piece, std::max<ULONG>(1, rate / 10));
        WriteResult part = WriteAll(fd_, data + result.written, piece, abort_);
        // Counted before the outcome is looked at, so an aborted write still reports the bytes
        // that went out.
        result.written += part.written;
        if (part.how != WriteResult::Done) {
            result.how = part.how;
            break;
        }
        if (!rate) continue;
        if (!timer) {
            port = exec::CreateMsgPort();
            timer = port ? reinterpret_cast<TimeRequest*>(exec::CreateIORequest(port, sizeof(TimeRequest))) : nullptr;
            if (timer && exec::OpenDevice(TIMERNAME, UNIT_MICROHZ, &timer->tr_node, 0) != 0) {
                // Deleted here and set to null, so the cleanup below closes only a device that did
                // open.
                exec::DeleteIORequest(reinterpret_cast<IORequest*>(timer));
                timer = nullptr;
            }
            if (!timer) {
                result.how = WriteResult::Failed;
                break;
            }
        }
        // The product needs 64 bits: 32 would overflow from 4295 bytes on. 100 bytes at 1000 per
        // second give 100000 microseconds.
        if (!Pause(UQUAD(piece) * 1000000ULL / rate, timer)) {
            result.how = WriteResult::Aborted;
            break;
        }
    }
    // The request goes before the port it replies to.
    if (timer) {
        exec::CloseDevice(&timer->tr_node);
        exec::DeleteIORequest(&timer->tr_node);
    }
    if (port) exec::DeleteMsgPort(port);
    return result;
}

}  // namespace sinks
