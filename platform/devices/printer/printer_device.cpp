// printer.device, unit 0: raw data goes to the port device unchanged,
// text through the printer driver of the preferences' printer type, and a
// rastport's picture through the driver's graphics.
//
// Design notes: one client's open period.
// - free: nobody has the device open. A client's Open takes it; a second
//   client's Open waits until the first has closed, so two jobs never mix
//   and neither fails. A second Open by the client that has the device
//   fails rather than wait for itself.
// - starting (in Open, in the client's task): the device's task
//   "printer.device" is started; it makes its reply port and the port request
//   and reads the printer preferences. Then the client opens the port
//   device those name with that request through IExec->OpenDevice: the
//   request's reply port belongs to the task "printer.device", and the
//   opener is the client, so whatever the port device records of its
//   opener (a job's name) is the client's.
// - open: writes go to the port device one after the other, in the order
//   they came, through a copy of the port request whose replies arrive at
//   a software interrupt: BeginIO sends a write at once when none is under
//   way, else queues it; the interrupt replies the finished write and sends
//   the next. No task stands between the client and the port, so a write
//   costs what a write to the port device itself costs. AbortIO takes a
//   queued write back or aborts the one under way.
//   CMD_WRITE goes through the driver on its way to the port, its text read
//   as Latin-1 or UTF-8 (printed_text.h); when it holds no command
//   sequence, reads as itself and the driver passes text unchanged, the
//   client's own data goes. A PRD_DUMPRPORT at the head of the queue is
//   handed to the task, which renders it band by band, each band a write
//   of the port request, and replies it at the end; the queue behind it
//   waits meanwhile.
// - closing (Close): what still waits is aborted and the write under way
//   is awaited; what the driver has to close its document is written;
//   then the task is told to stop; it closes the port device
//   and ends. One open period of the client is thus one open period of the
//   port device: one job.
// - the close result: once CloseDevice returns, the client's request
//   carries the port's result of the period (io_Error 0 when the port took
//   every byte, else an IOERR_ code; io_Actual the DOS error code of the
//   cause, or 0), copied from the port request after the task's own
//   CloseDevice of the port.
#include "devices/printer/printer_device.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "devices/printer/command_scanner.h"
#include "devices/printer/graphics_dump.h"
#include "devices/printer/printed_text.h"
#include "devices/printer/printer_driver.h"
#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "prefs/printer_prefs.h"

namespace printer {

namespace {

// The fate of an open period's data, as the port device tells it.
struct CloseResult {
    BYTE error = 0;   // an IOERR_ code, 0 when the port took every byte
    ULONG cause = 0;  // a DOS error code, or 0
};

struct PrinterState {
    std::mutex mutex;
    std::condition_variable changed;
    bool inUse = false;      // a client's open period runs
    Task* client = nullptr;  // whose
    // The open period's task and what it made; set before `ready`.
    Task* task = nullptr;
    IOExtSer* portRequest = nullptr;
    std::string portName;
    ULONG portUnit = 0;
    Preferences preferences{};
    std::unique_ptr<PrinterDriver> driver;
    PrintedText text;
    CommandScanner scanner;
    bool ready = false;
    bool portOpen = false;
    bool quit = false;
    bool ended = false;
    ULONG opensWaiting = 0;  // clients in Open until inUse ends
    // The port's close result, set by the task before `ended`.
    CloseResult closed;
    // The writes, under the kernel lock: the port's replies to `forward`
    // come in the software interrupt of `replies`.
    IOExtSer forward{};
    MsgPort replies{};
    Interrupt writeDone{};
    List waiting{};               // clients' writes, in order
    IOStdReq* current = nullptr;  // at the port
    Task* closer = nullptr;       // waits in Close for `current`
    // The write at the port as the driver made it, when `translated`.
    std::string translation;
    bool translated = false;
    ULONG clientLength = 0;
    // With a PRD_DUMPRPORT current: its band at the port, and its abort.
    bool bandAtPort = false;
    bool dumpAborted = false;
};
struct PrinterDeviceBase {
    Device device;
    PrinterState* state;
};

PrinterState* StateOf(Device* device) {
    return reinterpret_cast<PrinterDeviceBase*>(device)->state;
}

const ULONG nulTerminated = 0xFFFFFFFF;  // io_Length -1

// The port device the printer preferences name: a device name of their
// own gets ".device" in place of whatever follows its first '.'; without
// one, the parallel or the serial port.
void PortFromPreferences(PrinterState* state) {
    Preferences preferences;
    prefs::ReadPrinterPrefs(&preferences);
    std::string name(preferences.PrtDevName, strnlen(preferences.PrtDevName, DEVNAME_SIZE));
    if (!name.empty()) {
        state->portName = name.substr(0, name.find('.')) + ".device";
    } else {
        state->portName = preferences.PrinterPort == SERIAL_PRINTER ? "serial.device" : "parallel.device";
    }
    state->portUnit = preferences.DefaultPrtUnit;
    state->preferences = preferences;
    state->driver = MakePrinterDriver(preferences);
    state->text = PrintedText();
    state->scanner = CommandScanner();
}

const UBYTE kEsc = 0x1B;

bool IsDump(const IOStdReq* request) {
    return request->io_Command == PRD_DUMPRPORT || request->io_Command == PRD_DUMPRPORTTAGS;
}

// Sends a client's request on its way to the port; under the kernel
// lock. FALSE when it needed no port and has been replied.
bool Start(PrinterState* state, IOStdReq* request) {
    state->current = request;
    if (IsDump(request)) {
        state->dumpAborted = false;
        kernel::SignalLocked(state->task, SIGBREAKF_CTRL_D);
        return true;
    }
    const auto* data = static_cast<const UBYTE*>(request->io_Data);
    // A length of -1 is a NUL-ended text; the NUL ends it and is no part of it.
    ULONG length = request->io_Length == nulTerminated ? ULONG(strlen(static_cast<const char*>(request->io_Data)))
                                                       : request->io_Length;
    state->clientLength = length;
    state->translated =
        request->io_Command == CMD_WRITE && !(state->driver->PassesText() && state->scanner.Idle() &&
                                              state->text.AsItIs(data, length) && !memchr(data, kEsc, length));
    if (state->translated) {
        state->translation.clear();
        state->text.Write(data, length, state->scanner, *state->driver, state->translation);
        if (state->translation.empty()) {
            state->current = nullptr;
            request->io_Actual = length;
            exec::ReplyMsg(&request->io_Message);
            return false;
        }
        data = reinterpret_cast<const UBYTE*>(state->translation.data());
        length = ULONG(state->translation.size());
    }
    IOStdReq* port = &state->forward.IOSer;
    port->io_Command = CMD_WRITE;
    port->io_Data = const_cast<UBYTE*>(data);
    port->io_Length = length;
    exec::SendIO(reinterpret_cast<IORequest*>(port));
    return true;
}

// The queue's next request goes; with none, a closing client learns that
// nothing is under way. Under the kernel lock.
void StartNext(PrinterState* state) {
    while (Node* next = exec::RemHead(&state->waiting)) {
        if (Start(state, reinterpret_cast<IOStdReq*>(next))) return;
    }
    if (state->closer) kernel::SignalLocked(state->closer, SIGF_SINGLE);
}

void AbortedReply(IOStdReq* request) {
    request->io_Error = IOERR_ABORTED;
    request->io_Actual = 0;
    exec::ReplyMsg(&request->io_Message);
}

// The software interrupt of the port's reply to a write, under the kernel
// lock in the replying task.
void WriteDone(APTR data) {
    auto* state = static_cast<PrinterState*>(data);
    exec::GetMsg(&state->replies);
    IOStdReq* request = state->current;
    if (IsDump(request)) {
        state->bandAtPort = false;
        kernel::SignalLocked(state->task, SIGBREAKF_CTRL_E);
        return;
    }
    const IOStdReq& port = state->forward.IOSer;
    request->io_Actual = port.io_Actual;
    // A translated write counts in the client's bytes: all of them, or
    // none when the port did not take all of the translation.
    if (state->translated) request->io_Actual = port.io_Actual == port.io_Length ? state->clientLength : 0;
    request->io_Error = port.io_Error;
    state->current = nullptr;
    exec::ReplyMsg(&request->io_Message);
    StartNext(state);
}

// Stops the request under way: a write at the port is aborted; a picture
// stops before its next band. Under the kernel lock.
void AbortCurrent(PrinterState* state) {
    if (IsDump(state->current)) {
        state->dumpAborted = true;
        if (state->bandAtPort) exec::AbortIO(reinterpret_cast<IORequest*>(&state->forward));
    } else {
        exec::AbortIO(reinterpret_cast<IORequest*>(&state->forward));
    }
}

// One band of a picture to the port, awaited in the task.
BYTE SendBand(PrinterState* state, std::string& band) {
    kernel::KernelLock lock;
    if (state->dumpAborted) return IOERR_ABORTED;
    if (band.empty()) return 0;
    IOStdReq* port = &state->forward.IOSer;
    port->io_Command = CMD_WRITE;
    port->io_Data = band.data();
    port->io_Length = ULONG(band.size());
    state->bandAtPort = true;
    exec::SendIO(reinterpret_cast<IORequest*>(port));
    while (state->bandAtPort) kernel::WaitLocked(lock, SIGBREAKF_CTRL_E);
    band.clear();
    return state->dumpAborted ? BYTE(IOERR_ABORTED) : port->io_Error;
}

// The task's part of a PRD_DUMPRPORT or PRD_DUMPRPORTTAGS at the head of
// the queue.
void Dump(PrinterState* state) {
    IODRPReq* request;
    const TagItem* tags = nullptr;
    {
        kernel::KernelLock lock;
        request = reinterpret_cast<IODRPReq*>(state->current);
        tags = DumpTags(reinterpret_cast<IORequest*>(state->current));
    }
    BYTE error = DumpRastPort(*request, tags, state->preferences, *state->driver,
                              [state](std::string& band) { return SendBand(state, band); });
    kernel::KernelLock lock;
    request->io_Error = error;
    state->current = nullptr;
    exec::ReplyMsg(&request->io_Message);
    StartNext(state);
}

// Writes what the text held back and what closes the driver's document,
// as a raw write of the closing client, once nothing else is under way.
void FinishDocument(PrinterState* state, IORequest* closing) {
    std::string end;
    state->text.Flush(state->scanner, *state->driver, end);
    state->scanner.Flush(*state->driver, end);
    state->driver->Finish(end);
    MsgPort* replies = end.empty() ? nullptr : exec::CreateMsgPort();
    if (!replies) return;
    IOStdReq request{};
    request.io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    request.io_Message.mn_ReplyPort = replies;
    request.io_Message.mn_Length = sizeof(request);
    request.io_Device = closing->io_Device;
    request.io_Unit = closing->io_Unit;
    request.io_Command = PRD_RAWWRITE;
    request.io_Data = end.data();
    request.io_Length = ULONG(end.size());
    {
        kernel::KernelLock lock;
        request.io_Message.mn_Node.ln_Type = NT_MESSAGE;
        Start(state, &request);
    }
    exec::WaitIO(reinterpret_cast<IORequest*>(&request));
    exec::DeleteMsgPort(replies);
}

// Close's part of the writes: the waiting ones are aborted, the one under
// way is aborted and awaited.
void EndWrites(PrinterState* state) {
    kernel::KernelLock lock;
    while (Node* node = exec::RemHead(&state->waiting)) AbortedReply(reinterpret_cast<IOStdReq*>(node));
    if (!state->current) return;
    AbortCurrent(state);
    state->closer = kernel::CurrentTask();
    while (state->current) kernel::WaitLocked(lock, SIGF_SINGLE);
    state->closer = nullptr;
}

// The open period's task: it owns the port request, so the port device is
// opened for "printer.device", and closes the port device at the end.
LONG PrinterTask() {
    auto* state = static_cast<PrinterState*>(exec::FindTask(nullptr)->tc_UserData);
    MsgPort* replies = exec::CreateMsgPort();
    auto* portRequest =
        replies ? reinterpret_cast<IOExtSer*>(exec::CreateIORequest(replies, sizeof(IOExtSer))) : nullptr;
    if (portRequest) PortFromPreferences(state);
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->portRequest = portRequest;
        state->ready = true;
        state->changed.notify_all();
    }
    bool working = portRequest != nullptr;
    while (working) {
        if (exec::Wait(SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D) & SIGBREAKF_CTRL_D) Dump(state);
        std::lock_guard<std::mutex> guard(state->mutex);
        working = !state->quit;
    }
    bool portOpen;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        portOpen = state->portOpen;
    }
    CloseResult closed;
    if (portOpen) {
        // Cleared first: a port that gives no close result leaves them so.
        portRequest->IOSer.io_Error = 0;
        portRequest->IOSer.io_Actual = 0;
        exec::CloseDevice(reinterpret_cast<IORequest*>(portRequest));
        closed = {portRequest->IOSer.io_Error, portRequest->IOSer.io_Actual};
    }
    exec::DeleteIORequest(reinterpret_cast<IORequest*>(portRequest));
    exec::DeleteMsgPort(replies);
    std::lock_guard<std::mutex> guard(state->mutex);
    state->driver.reset();
    state->closed = closed;
    state->portRequest = nullptr;
    state->ended = true;
    state->changed.notify_all();
    return 0;
}

// Tells the task to stop, waits for its end and frees the device; returns
// the port's close result, read before the next client may come in.
CloseResult EndOpenPeriod(PrinterState* state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->quit = true;
    exec::Signal(state->task, SIGBREAKF_CTRL_C);
    state->changed.wait(lock, [&] { return state->ended; });
    state->task = nullptr;
    state->client = nullptr;
    state->inUse = false;
    state->changed.notify_all();
    return state->closed;
}

LONG Fail(IORequest* request) {
    request->io_Error = IOERR_OPENFAIL;
    request->io_Device = nullptr;
    return IOERR_OPENFAIL;
}

LONG Open(IORequest* request, ULONG unit, ULONG) {
    if (unit != 0) return Fail(request);
    PrinterState* state = StateOf(request->io_Device);
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        // A client that has the device open already would wait for itself.
        if (state->inUse && state->client == exec::FindTask(nullptr)) return Fail(request);
        ++state->opensWaiting;
        state->changed.wait(lock, [&] { return !state->inUse; });
        --state->opensWaiting;
        state->inUse = true;
        state->client = exec::FindTask(nullptr);
        state->ready = state->portOpen = state->quit = state->ended = false;
        state->closed = {};
        const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&PrinterTask)},
                                {NP_Name, reinterpret_cast<uintptr_t>(PRINTERNAME)},
                                {NP_UserData, reinterpret_cast<uintptr_t>(state)},
                                {TAG_DONE, 0}};
        state->task = reinterpret_cast<Task*>(dos::calls::CreateNewProc(nullptr, tags));
        if (!state->task) {
            state->inUse = false;
            state->changed.notify_all();
            return Fail(request);
        }
        state->changed.wait(lock, [&] { return state->ready; });
    }
    if (!state->portRequest) {
        EndOpenPeriod(state);
        return Fail(request);
    }
    if (IExec->OpenDevice(state->portName.c_str(), state->portUnit, reinterpret_cast<IORequest*>(state->portRequest),
                          0) != 0) {
        EndOpenPeriod(state);
        return Fail(request);
    }
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->portOpen = true;
    }
    // Writes go through a copy of the opened request (the platform's way to
    // have a request of one's own on an open device) that replies to the
    // software interrupt.
    state->forward = *state->portRequest;
    state->forward.IOSer.io_Message.mn_ReplyPort = &state->replies;
    return kernel::DeviceOpened(request, reinterpret_cast<Unit*>(state));
}

APTR Close(IORequest* request) {
    PrinterState* state = StateOf(request->io_Device);
    EndWrites(state);
    FinishDocument(state, request);
    CloseResult closed = EndOpenPeriod(state);
    // Note: the platform's CloseDevice gives the opener no result; here the
    // request tells the fate of the period's data, as the port told it.
    request->io_Error = closed.error;
    if (request->io_Message.mn_Length == 0 || request->io_Message.mn_Length >= sizeof(IOStdReq)) {
        reinterpret_cast<IOStdReq*>(request)->io_Actual = closed.cause;
    }
    return kernel::DeviceClosed(request);
}

void Queue(PrinterState* state, IOStdReq* request) {
    request->io_Flags &= ~IOF_QUICK;
    kernel::KernelLock lock;
    if (state->current) {
        exec::AddTail(&state->waiting, &request->io_Message.mn_Node);
    } else {
        Start(state, request);
    }
}

void BeginIO(IORequest* ioRequest) {
    auto* request = reinterpret_cast<IOStdReq*>(ioRequest);
    PrinterState* state = StateOf(ioRequest->io_Device);
    ioRequest->io_Error = 0;
    ioRequest->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    switch (ioRequest->io_Command) {
        case PRD_DUMPRPORT:
        case PRD_DUMPRPORTTAGS:
            ioRequest->io_Error =
                CheckDump(*reinterpret_cast<IODRPReq*>(ioRequest), DumpTags(ioRequest), *state->driver);
            if (ioRequest->io_Error) break;
            Queue(state, request);
            return;
        case CMD_WRITE:
        case PRD_RAWWRITE:
            if (!request->io_Data && request->io_Length != 0) {
                ioRequest->io_Error = IOERR_BADADDRESS;
                break;
            }
            Queue(state, request);
            return;
        default:
            // Note: the platform's drivers also take PRD_PRTCOMMAND, a printer
            // command by number; here programs send the command sequences
            // in their text instead.
            ioRequest->io_Error = IOERR_NOCMD;
    }
    if (!(ioRequest->io_Flags & IOF_QUICK)) exec::ReplyMsg(&ioRequest->io_Message);
}

void AbortIO(IORequest* ioRequest) {
    PrinterState* state = StateOf(ioRequest->io_Device);
    kernel::KernelLock lock;
    if (state->current == reinterpret_cast<IOStdReq*>(ioRequest)) {
        AbortCurrent(state);
        return;
    }
    for (Node* node = state->waiting.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        if (node == &ioRequest->io_Message.mn_Node) {
            exec::Remove(node);
            AbortedReply(reinterpret_cast<IOStdReq*>(ioRequest));
            return;
        }
    }
}

}  // namespace

Device* CreatePrinterDevice() {
    auto* base = reinterpret_cast<PrinterDeviceBase*>(
        kernel::MakeLibrary(PRINTERNAME, 53, 1, sizeof(PrinterDeviceBase),
                            {{"__device", kernel::DeviceVectors<Open, Close, BeginIO, AbortIO>()}}));
    if (!base) return nullptr;
    PrinterState* state = base->state = new PrinterState();
    exec::NewList(&state->waiting);
    exec::NewList(&state->replies.mp_MsgList);
    state->writeDone.is_Node.ln_Type = NT_INTERRUPT;
    state->writeDone.is_Data = state;
    state->writeDone.is_Code = &WriteDone;
    state->replies.mp_Node.ln_Type = NT_MSGPORT;
    state->replies.mp_Flags = PA_SOFTINT;
    state->replies.mp_SigTask = &state->writeDone;
    base->device.dd_Library.lib_IdString = const_cast<char*>("printer 53.1");
    return &base->device;
}

void DestroyPrinterDevice(Device* device) {
    delete StateOf(device);
    exec::DeleteLibrary(&device->dd_Library);
}

ULONG OpensWaiting(Device* device) {
    PrinterState* state = StateOf(device);
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->opensWaiting;
}

}  // namespace printer
