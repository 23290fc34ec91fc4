// The port devices.
//
// Design notes: a unit and its open period.
// - closed: no opener, no writer task. Open makes the sink take data and
//   starts the unit's writer task; a second opener meanwhile gets DevBusy,
//   as a port has one user at a time.
// - open: BeginIO queues each CMD_WRITE (IOF_QUICK cleared) and signals
//   the writer task, which writes one request after the other to the sink
//   and replies it; queries are answered at once in the caller's task.
//   A write that the sink takes at once (a small one to a regular file) is
//   done by BeginIO itself, in the caller's task, when nothing is queued or
//   being written and the caller is not under Forbid; the request is then
//   done at once (replied, or left quick for DoIO), and a print in small
//   chunks costs no task switch per chunk. Large writes still go through
//   the writer, so that they overlap with the caller's own work. AbortIO
//   takes a queued request back at once (IOERR_ABORTED) or makes the sink
//   give up the request it is writing.
// - held data: data a sink holds back goes out before the reply of a
//   request its sender waits for (DoIO); otherwise the writer hands it on
//   once a moment has passed without a further write.
// - failed: a write the sink could not do (a full disk, a printer that
//   dropped its connection), or held data it could not hand on, leaves a
//   gap in the period's data; every later write of the period then fails
//   at once, so a job never goes on behind a gap.
// - closing: Close aborts what is still queued or being written, waits for
//   the writer task to end and closes the sink; the request then carries
//   the period's result (see Close); the unit is closed again. A unit whose
//   sink could not be set up at start has no sink and never opens.
// Requests are replied with no lock of the unit held, so a client that
// aborts under Forbid cannot deadlock against the writer.
#include "devices/port/port_device.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/sinks/sink.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "machine/host_conf.h"
#include "platform/parallel.h"
#include "platform/serial.h"

namespace port {

namespace {

struct Queued {
    IOStdReq* request;
    bool waitedFor;  // sent with IOF_QUICK (DoIO): its data is out when it is replied
};

struct PortUnit {
    ULONG number = 0;
    std::string setting;                // host.conf's value, such as "file:Output/parallel0"
    std::unique_ptr<sinks::Sink> sink;  // none when it could not be set up
    std::mutex mutex;
    // Taken around every use of the sink after the open, by the writer and
    // by BeginIO's own writes; taken after `mutex` when both are held.
    std::mutex sinkMutex;
    sinks::WriteResult failure;             // sinkMutex; Failed once the period has a gap
    ULONG atOnceBelow = 0;                  // the sink's, for this open period
    std::atomic<ULONG> writesInCaller{0};   // how many BeginIO wrote itself
    std::atomic<bool> watchingHeld{false};  // the writer waits out a hold window
    std::condition_variable ended;          // Close: the writer ended
    Task* writer = nullptr;                 // told of work and of the stop by workSignal
    std::deque<Queued> queue;
    IOStdReq* current = nullptr;  // being written
    bool currentAborted = false;
    bool dropped = false;  // a write of the period was aborted: its data was not taken
    bool open = false;
    bool stopping = false;
    bool writerRunning = false;
};

struct PortDevice {
    std::string name;
    Kind kind = Kind::Parallel;
    bool answersDeviceQuery = true;
    std::map<ULONG, std::unique_ptr<PortUnit>> units;
};

// The device base: the header, then the device's state.
struct PortDeviceBase {
    Device device;
    PortDevice* port;
};

// Every port device there is, for DescribePortUnit: written by the boot
// task that creates and destroys devices, read by any task that asks.
std::mutex portDevicesMutex;
std::vector<PortDevice*> portDevices;

PortDevice* StateOf(Device* device) {
    return reinterpret_cast<PortDeviceBase*>(device)->port;
}
PortUnit* UnitOf(IORequest* request) {
    return reinterpret_cast<PortUnit*>(request->io_Unit);
}

const ULONG nulTerminated = 0xFFFFFFFF;  // io_Length -1

void Reply(IORequest* request) {
    exec::ReplyMsg(&request->io_Message);
}

// The writer waits for work with the kernel's Wait, not on a condition of
// its own: a client that sends chunk after chunk (the spool server's print)
// then finds the writer still watching, and the request costs no wake-up of
// a sleeping thread.
const ULONG workSignal = SIGF_SINGLE;
// How long data a sink holds back waits for a further write. While writes
// keep coming, each window is twice the last, up to the longest: a client
// that streams small writes then wakes the writer a few times a second
// instead of thousands, and held data still goes out soon after the last.
constexpr std::chrono::microseconds holdWindow{200};
constexpr std::chrono::microseconds longestHoldWindow{10000};

// Keeps the first failure of the period; sink lock held.
void Remember(PortUnit* unit, const sinks::WriteResult& result) {
    if (result.how == sinks::WriteResult::Failed && unit->failure.how != sinks::WriteResult::Failed) {
        unit->failure = result;
    }
}

bool SinkHolds(PortUnit* unit) {
    std::lock_guard<std::mutex> guard(unit->sinkMutex);
    return unit->sink->Holds();
}

// Waits for work (a signal sent meanwhile is kept: none is lost). While the
// sink holds data, the wait lasts a hold window at a time, and the data
// goes out once a window has passed without a write. Unit lock held on
// entry and on return.
void AwaitWork(PortUnit* unit, std::unique_lock<std::mutex>& lock) {
    auto window = holdWindow;
    while (unit->queue.empty() && !unit->stopping) {
        lock.unlock();
        if (!SinkHolds(unit)) {
            window = holdWindow;
            exec::Wait(workSignal);
        } else {
            ULONG seen = unit->writesInCaller.load(std::memory_order_relaxed);
            unit->watchingHeld.store(true);
            bool signalled = kernel::WaitFor(workSignal, window) != 0;
            unit->watchingHeld.store(false);
            if (!signalled) {
                std::lock_guard<std::mutex> guard(unit->sinkMutex);
                if (unit->writesInCaller.load(std::memory_order_relaxed) == seen) {
                    Remember(unit, unit->sink->Flush());
                    window = holdWindow;
                } else {
                    window = std::min(window * 2, longestHoldWindow);
                }
            }
        }
        lock.lock();
    }
}

ULONG LengthOf(const IOStdReq* request) {
    return request->io_Length == nulTerminated ? ULONG(strlen(static_cast<const char*>(request->io_Data)) + 1)
                                               : request->io_Length;
}

// Writes the request's data, unless the period has failed; sink lock held.
// A request its sender waits for fails when its data, held back, is
// refused.
sinks::WriteResult WriteRequest(PortUnit* unit, const Queued& queued) {
    if (unit->failure.how == sinks::WriteResult::Failed) {
        sinks::WriteResult refused = unit->failure;
        refused.written = 0;
        return refused;
    }
    auto result = unit->sink->Write(static_cast<const UBYTE*>(queued.request->io_Data), LengthOf(queued.request));
    if (queued.waitedFor) {
        sinks::WriteResult flushed = unit->sink->Flush();
        if (result.how == sinks::WriteResult::Done && flushed.how == sinks::WriteResult::Failed) {
            result.how = flushed.how;
            result.cause = flushed.cause;
        }
    }
    Remember(unit, result);
    return result;
}

void SetResult(PortDevice* device, IOStdReq* request, const sinks::WriteResult& result, bool aborted) {
    request->io_Actual = result.written;
    if (aborted || result.how == sinks::WriteResult::Aborted) {
        request->io_Error = IOERR_ABORTED;
    } else if (result.how == sinks::WriteResult::Failed) {
        request->io_Error = device->kind == Kind::Parallel ? ParErr_LineErr : SerErr_LineErr;
    }
}

void RunWriter(PortDevice* device, PortUnit* unit) {
    std::unique_lock<std::mutex> lock(unit->mutex);
    for (;;) {
        AwaitWork(unit, lock);
        if (unit->queue.empty()) break;
        Queued next = unit->queue.front();
        unit->queue.pop_front();
        unit->current = next.request;
        unit->currentAborted = false;
        unit->sink->Rearm();  // with `current` set: an abort from now on is for this request
        lock.unlock();
        sinks::WriteResult result;
        {
            std::lock_guard<std::mutex> guard(unit->sinkMutex);
            result = WriteRequest(unit, next);
        }
        lock.lock();
        IOStdReq* request = next.request;
        if (unit->currentAborted || result.how == sinks::WriteResult::Aborted) unit->dropped = true;
        SetResult(device, request, result, unit->currentAborted);
        unit->current = nullptr;
        lock.unlock();
        Reply(reinterpret_cast<IORequest*>(request));
        lock.lock();
    }
    unit->writerRunning = false;
    unit->ended.notify_all();
}

// BeginIO's own write, entered with the unit lock held and nothing queued
// or being written. The sink lock is taken before the unit lock goes, so a
// request queued meanwhile is written after this one. Under Forbid the
// writer does the write instead: the kernel lock is never held across host
// I/O.
void WriteInCaller(PortDevice* device, PortUnit* unit, const Queued& queued, std::unique_lock<std::mutex>& unitLock) {
    sinks::WriteResult result;
    bool startsHolding;
    {
        std::lock_guard<std::mutex> guard(unit->sinkMutex);
        unitLock.unlock();
        bool held = unit->sink->Holds();
        result = WriteRequest(unit, queued);  // held back: no abort concerns it
        startsHolding = !held && unit->sink->Holds();
        unit->writesInCaller.fetch_add(1, std::memory_order_relaxed);
    }
    SetResult(device, queued.request, result, false);
    // To hand the data on in a while; a writer that watches held data
    // already sees this write when its window ends.
    if (startsHolding && !unit->watchingHeld.load()) exec::Signal(unit->writer, workSignal);
    // A DoIO's request stays quick and is done; any other is replied.
    if (!queued.waitedFor) Reply(reinterpret_cast<IORequest*>(queued.request));
}

LONG Fail(IORequest* request, BYTE error) {
    request->io_Error = error;
    request->io_Device = nullptr;
    return error;
}

LONG Open(IORequest* request, ULONG unitNumber, ULONG) {
    PortDevice* device = StateOf(request->io_Device);
    auto found = device->units.find(unitNumber);
    if (found == device->units.end()) return Fail(request, IOERR_OPENFAIL);
    PortUnit* unit = found->second.get();
    if (!unit->sink) return Fail(request, IOERR_OPENFAIL);
    {
        std::lock_guard<std::mutex> guard(unit->mutex);
        if (unit->open) return Fail(request, device->kind == Kind::Parallel ? ParErr_DevBusy : SerErr_DevBusy);
        unit->open = true;  // taken; the rest of the opening runs without the lock
        unit->stopping = false;
        unit->writerRunning = true;
        unit->dropped = false;
    }
    {
        std::lock_guard<std::mutex> guard(unit->sinkMutex);
        unit->failure = {};
    }
    unit->sink->Rearm();  // an abort of the last period is over
    bool started = unit->sink->Open();
    unit->atOnceBelow = started ? unit->sink->AtOnceBelow() : 0;
    if (started) {
        kernel::TaskStart start;
        start.name = device->name.c_str();
        start.body = [device, unit] { RunWriter(device, unit); };
        unit->writer = kernel::StartTask(start);
        started = unit->writer != nullptr;
        if (!started) unit->sink->Close();
    }
    if (!started) {
        std::lock_guard<std::mutex> guard(unit->mutex);
        unit->open = false;
        unit->writerRunning = false;
        return Fail(request, IOERR_OPENFAIL);
    }
    return kernel::DeviceOpened(request, reinterpret_cast<Unit*>(unit));
}

// Note: the platform's devices give the opener no result at CloseDevice.
// Here the request carries the fate of the open period's data when Close
// returns: io_Error 0 when the sink took every byte written in the period,
// else IOERR_ABORTED; io_Actual the DOS error code of the cause (a full
// disk), else 0. A spooler tells so whether a job was printed.
APTR Close(IORequest* request) {
    PortUnit* unit = UnitOf(request);
    std::deque<Queued> dropped;
    {
        // The writer ends once it sees the stop, so it is told under the
        // unit's lock; the kernel lock comes first, as in a BeginIO under
        // Forbid.
        kernel::KernelLock kernelLock;
        std::unique_lock<std::mutex> lock(unit->mutex);
        unit->stopping = true;
        dropped.swap(unit->queue);
        if (unit->current) {
            unit->currentAborted = true;
            unit->sink->Abort();
        }
        kernel::SignalLocked(unit->writer, workSignal);
    }
    for (const Queued& left : dropped) {
        left.request->io_Error = IOERR_ABORTED;
        left.request->io_Actual = 0;
        Reply(reinterpret_cast<IORequest*>(left.request));
    }
    {
        std::unique_lock<std::mutex> lock(unit->mutex);
        unit->ended.wait(lock, [&] { return !unit->writerRunning; });
    }
    sinks::WriteResult failure;
    {
        std::lock_guard<std::mutex> guard(unit->sinkMutex);
        Remember(unit, unit->sink->Close());
        failure = unit->failure;
    }
    bool notTaken;
    {
        std::lock_guard<std::mutex> guard(unit->mutex);
        notTaken = unit->dropped || !dropped.empty();
        unit->open = false;
    }
    bool failed = failure.how == sinks::WriteResult::Failed;
    request->io_Error = failed || notTaken ? IOERR_ABORTED : 0;
    reinterpret_cast<IOStdReq*>(request)->io_Actual = failed ? ULONG(failure.cause) : 0;
    return kernel::DeviceClosed(request);
}

// A request too short for the record a command fills. Hand-made requests
// that leave mn_Length 0 are taken at their word.
bool TooShort(IORequest* request, size_t size) {
    return request->io_Message.mn_Length != 0 && request->io_Message.mn_Length < size;
}

void Query(PortDevice* device, PortUnit* unit, IORequest* request) {
    sinks::PrinterLines lines = unit->sink->Query();
    if (device->kind == Kind::Parallel) {
        if (TooShort(request, sizeof(IOExtPar))) {
            request->io_Error = IOERR_BADLENGTH;
            return;
        }
        auto* par = reinterpret_cast<IOExtPar*>(request);
        par->io_Status = static_cast<UBYTE>((lines.selected ? IOPTF_PARSEL : 0) | (lines.busy ? IOPTF_PARBUSY : 0) |
                                            (lines.paperOut ? IOPTF_PAPEROUT : 0));
        return;
    }
    if (TooShort(request, sizeof(IOExtSer))) {
        request->io_Error = IOERR_BADLENGTH;
        return;
    }
    auto* ser = reinterpret_cast<IOExtSer*>(request);
    // The modem lines are active low; nothing is ever received.
    bool ready = lines.selected && !lines.paperOut;
    ser->io_Status = static_cast<UWORD>((ready ? 0 : IO_STATF_DSR) | (lines.busy ? IO_STATF_CTS : 0));
    ser->IOSer.io_Actual = 0;
}

void DeviceQuery(PortDevice* device, PortUnit* unit, IOStdReq* request) {
    static UWORD commands[] = {CMD_WRITE, PDCMD_QUERY, NSCMD_DEVICEQUERY, 0};
    if (!device->answersDeviceQuery || !unit->sink->AnswersDeviceQuery()) {
        request->io_Error = IOERR_NOCMD;
        return;
    }
    ::AnswerDeviceQuery(request, device->kind == Kind::Parallel ? NSDEVTYPE_PARALLEL : NSDEVTYPE_SERIAL, commands);
}

void BeginIO(IORequest* ioRequest) {
    auto* request = reinterpret_cast<IOStdReq*>(ioRequest);
    PortDevice* device = StateOf(ioRequest->io_Device);
    PortUnit* unit = UnitOf(ioRequest);
    ioRequest->io_Error = 0;
    ioRequest->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    switch (ioRequest->io_Command) {
        case CMD_WRITE:
            if (!request->io_Data && request->io_Length != 0) {
                ioRequest->io_Error = IOERR_BADADDRESS;
                break;
            }
            {
                Queued queued{request, (ioRequest->io_Flags & IOF_QUICK) != 0};
                std::unique_lock<std::mutex> guard(unit->mutex);
                if (LengthOf(request) < unit->atOnceBelow && unit->queue.empty() && !unit->current &&
                    !kernel::HoldsKernelLock()) {
                    WriteInCaller(device, unit, queued, guard);
                    return;
                }
                ioRequest->io_Flags &= ~IOF_QUICK;
                unit->queue.push_back(queued);
            }
            exec::Signal(unit->writer, workSignal);  // the writer runs until Close, which comes after
            return;
        case PDCMD_QUERY:
            Query(device, unit, ioRequest);
            break;
        case NSCMD_DEVICEQUERY:
            DeviceQuery(device, unit, request);
            break;
        default:
            ioRequest->io_Error = IOERR_NOCMD;
    }
    if (!(ioRequest->io_Flags & IOF_QUICK)) Reply(ioRequest);
}

void AbortIO(IORequest* ioRequest) {
    PortUnit* unit = UnitOf(ioRequest);
    bool takenBack = false;
    {
        std::lock_guard<std::mutex> guard(unit->mutex);
        for (auto it = unit->queue.begin(); it != unit->queue.end(); ++it) {
            if (it->request == reinterpret_cast<IOStdReq*>(ioRequest)) {
                unit->queue.erase(it);
                takenBack = true;
                unit->dropped = true;
                break;
            }
        }
        if (!takenBack && unit->current == reinterpret_cast<IOStdReq*>(ioRequest)) {
            unit->currentAborted = true;
            unit->sink->Abort();
        }
    }
    if (takenBack) {
        ioRequest->io_Error = IOERR_ABORTED;
        reinterpret_cast<IOStdReq*>(ioRequest)->io_Actual = 0;
        Reply(ioRequest);
    }
}

bool ParseUnitKey(const std::string& key, ULONG* number) {
    if (key.size() < 5 || key.size() > 7 || strncasecmp(key.c_str(), "unit", 4) != 0) return false;
    if (key.find_first_not_of("0123456789", 4) != std::string::npos) return false;
    *number = static_cast<ULONG>(std::stoul(key.substr(4)));
    return true;
}

// Reads the device's section of host.conf. Bad lines are reported and
// left out, so the rest of the machine still comes up.
void Configure(PortDevice* device) {
    for (const auto& [key, value] : host::HostConfSection(device->name.c_str())) {
        ULONG number;
        if (ParseUnitKey(key, &number)) {
            // A unit whose sink cannot be set up stays, without a sink, so
            // that it fails to open instead of printing elsewhere.
            std::string error;
            auto sink = sinks::MakeSink(value, device->name, number, &error);
            if (!error.empty()) {
                fprintf(stderr, "host.conf: [%s] %s: %s\n", device->name.c_str(), key.c_str(), error.c_str());
            }
            auto unit = std::make_unique<PortUnit>();
            unit->number = number;
            unit->setting = value;
            unit->sink = std::move(sink);
            device->units[number] = std::move(unit);
        } else if (strcasecmp(key.c_str(), "type") == 0 && (value == "parallel" || value == "serial")) {
            device->kind = value == "parallel" ? Kind::Parallel : Kind::Serial;
        } else if (strcasecmp(key.c_str(), "devicequery") == 0 && (value == "yes" || value == "no")) {
            device->answersDeviceQuery = value == "yes";
        } else {
            fprintf(stderr, "host.conf: [%s] %s = %s: not understood\n", device->name.c_str(), key.c_str(),
                    value.c_str());
        }
    }
}

}  // namespace

Device* CreatePortDevice(CONST_STRPTR name, Kind kind) {
    // The name is set below, once it lives in the device's own record.
    auto* base = reinterpret_cast<PortDeviceBase*>(
        kernel::MakeLibrary(nullptr, 53, 1, sizeof(PortDeviceBase),
                            {{"__device", kernel::DeviceVectors<Open, Close, BeginIO, AbortIO>()}}));
    if (!base) return nullptr;
    auto* device = new PortDevice();
    device->name = name;
    device->kind = kind;
    Configure(device);
    // Unit 0 of the standard ports prints into a file unless told otherwise.
    if ((device->name == PARALLELNAME || device->name == SERIALNAME) && !device->units.count(0)) {
        std::string error;
        auto unit = std::make_unique<PortUnit>();
        unit->setting = "file:Output/" + device->name.substr(0, device->name.find('.')) + "0";
        unit->sink = sinks::MakeSink(unit->setting, device->name, 0, &error);
        device->units[0] = std::move(unit);
    }
    base->port = device;
    {
        std::lock_guard<std::mutex> guard(portDevicesMutex);
        portDevices.push_back(device);
    }
    base->device.dd_Library.lib_Node.ln_Name = const_cast<char*>(device->name.c_str());
    base->device.dd_Library.lib_IdString =
        const_cast<char*>(device->kind == Kind::Parallel ? "parallel 53.1" : "serial 53.1");
    return &base->device;
}

void DestroyPortDevice(Device* device) {
    {
        std::lock_guard<std::mutex> guard(portDevicesMutex);
        std::erase(portDevices, StateOf(device));
    }
    delete StateOf(device);
    exec::DeleteLibrary(&device->dd_Library);
}

bool DescribePortUnit(const std::string& device, ULONG unitNumber, std::string* text) {
    std::lock_guard<std::mutex> guard(portDevicesMutex);
    for (PortDevice* port : portDevices) {
        if (strcasecmp(port->name.c_str(), device.c_str()) != 0) continue;
        auto found = port->units.find(unitNumber);
        if (found == port->units.end()) return false;
        PortUnit* unit = found->second.get();
        std::string where = unit->setting;
        size_t colon = where.find(':');
        if (colon != std::string::npos) where[colon] = ' ';
        // A sink that could not be set up takes no data: off line.
        sinks::PrinterLines lines = unit->sink ? unit->sink->Query() : sinks::PrinterLines{false, false, false};
        *text = where + (lines.selected ? ": on line" : ": off line") + (lines.busy ? ", busy" : "") +
                (lines.paperOut ? ", paper out" : "");
        return true;
    }
    return false;
}

}  // namespace port
