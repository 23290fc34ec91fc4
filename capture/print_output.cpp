// The print half of the spool server (see the design notes in
// print_output.h).
#include "capture/print_output.h"

#include <strings.h>

#include <cstring>

#include "capture/async_file.h"
#include "capture/interception.h"
#include "capture/server_notices.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "core/spool_names.h"
#include "platform/parallel.h"

namespace {

constexpr UBYTE kFormFeed = 0x0C;
constexpr ULONG kQueryLength = 16;  // what the device query is asked for

IORequest* Io(SpoolUnit* unit) {
    return reinterpret_cast<IORequest*>(&unit->ioRequest);
}

bool IsParallelKind(SpoolUnit* unit, CONST_STRPTR deviceName) {
    NSDeviceQueryResult result = {};
    IOStdReq* request = &unit->ioRequest.IOSer;
    request->io_Command = NSCMD_DEVICEQUERY;
    request->io_Length = kQueryLength;
    request->io_Data = &result;
    request->io_Actual = 0;
    if (IExec->DoIO(Io(unit)) == 0 && request->io_Actual >= kQueryLength &&
        result.SizeAvailable == request->io_Actual) {
        return result.DeviceType == NSDEVTYPE_PARALLEL;
    }
    if (CONST_STRPTR type = SettingText(OPT_DEVICETYPE)) return strcasecmp(type, "parallel") == 0;
    if (std::strstr(deviceName, "par")) return true;
    return !std::strstr(deviceName, "ser");
}

// The status the query left in the request, as PRINTER_ bits. A serial printer drops DSR both off line and out of
// paper, so it can only say off line.
ULONG PrinterState(SpoolUnit* unit, bool parallelKind) {
    ULONG state = 0;
    if (parallelKind) {
        UBYTE status = reinterpret_cast<IOExtPar*>(&unit->ioRequest)->io_Status;
        if (!(status & IOPTF_PARSEL)) state |= PRINTER_OFF_LINE;
        if (status & IOPTF_PAPEROUT) state |= PRINTER_PAPER_OUT;
        if (status & IOPTF_PARBUSY) state |= PRINTER_BUSY;
        return state;
    }
    if (unit->ioRequest.io_Status & IO_STATF_DSR) state |= PRINTER_OFF_LINE;
    if (unit->ioRequest.io_Status & IO_STATF_CTS) state |= PRINTER_BUSY;
    return state;
}

// Opens and tests the output device; FALSE (device closed) when it cannot
// take the job, with the printer's state in the message's count.
bool OpenOutput(SpoolUnit* unit, SpoolMessage* message) {
    if (SavedOpenDevice(message->deviceName, static_cast<ULONG>(message->deviceUnit), Io(unit), 0) != 0) {
        return false;
    }
    // Status bits that the device does not fill must not look like a state.
    reinterpret_cast<IOExtPar*>(&unit->ioRequest)->io_Status = 0;
    unit->ioRequest.io_Status = 0;
    unit->ioRequest.IOSer.io_Command = PDCMD_QUERY;
    bool ok = IExec->DoIO(Io(unit)) == 0;
    if (ok && SettingOn(OPT_CHKSTATE)) {
        bool parallelKind = IsParallelKind(unit, message->deviceName);
        message->count = PrinterState(unit, parallelKind);
        ok = (message->count & (PRINTER_OFF_LINE | PRINTER_BUSY)) == 0;  // paper out alone still prints
        if (ok) message->count = 0;
    }
    if (!ok) IExec->CloseDevice(Io(unit));
    return ok;
}

// TRUE when the open file is longer than what was sent of it.
bool FileHasGrown(SpoolUnit* unit) {
    auto* info = static_cast<FileInfoBlock*>(IExec->AllocVec(sizeof(FileInfoBlock), MEMF_PUBLIC | MEMF_CLEAR));
    if (!info) return false;
    bool grown =
        IDOS->ExamineFH(unit->printFile->handle, info) && static_cast<ULONG>(info->fib_Size) > unit->bytesPrinted;
    IExec->FreeVec(info);
    return grown;
}

// Closes device and file once no request is out; the DOS cause of lost
// data from the device's close result, or 0.
LONG EndPrint(SpoolUnit* unit) {
    IOStdReq* request = &unit->ioRequest.IOSer;
    request->io_Error = 0;
    request->io_Actual = 0;
    IExec->CloseDevice(Io(unit));
    AsyncClose(unit->printFile);
    unit->printFile = nullptr;
    unit->waitingForData = 0;
    return request->io_Error != 0 ? static_cast<LONG>(request->io_Actual) : 0;
}

void Finish(SpoolDevice* device, SpoolUnit* unit) {
    if (SettingOn(OPT_AUTOFF)) {
        UBYTE formFeed = kFormFeed;
        IOStdReq* request = &unit->ioRequest.IOSer;
        request->io_Command = CMD_WRITE;
        request->io_Data = &formFeed;
        request->io_Length = 1;
        if (IExec->DoIO(Io(unit)) != 0) {
            FailPrint(device, unit, PRINT_FAILED);
            return;
        }
    }
    LONG cause = EndPrint(unit);
    // A device that lost data it had taken says so in its close result.
    WORD flag = unit->ioRequest.IOSer.io_Error != 0 ? PRINT_FAILED : PRINT_DONE;
    SendNotice(device, SPM_PRINTDONE, unit, {unit->printName, 0, flag, cause});
}

// TRUE when the unit prints `fileName`.
bool IsPrinting(const SpoolUnit* unit, CONST_STRPTR fileName) {
    return unit->printFile && SameSpoolName(unit->printName, fileName);
}

}  // namespace

void HandlePrint(struct SpoolDevice* device, struct SpoolMessage* message) {
    message->flag = 1;
    message->count = 0;
    if (message->unit >= device->unitCount || !message->deviceName) return;
    SpoolUnit* unit = &device->units[message->unit];
    if (unit->printFile) return;  // one print per unit
    if (!OpenOutput(unit, message)) return;
    unit->printFile = AsyncOpen(message->fileName, MODE_OLDFILE, device->bufferSize);
    if (!unit->printFile) {
        if (IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND) message->flag = PRINT_FILE_GONE;  // deleted by hand
        IExec->CloseDevice(Io(unit));
        return;
    }
    unit->followingSpool = unit->spoolFile && SameSpoolName(unit->jobName, message->fileName);
    std::memcpy(unit->printName, message->fileName, SPOOL_NAME_SIZE - 1);
    unit->printName[SPOOL_NAME_SIZE - 1] = '\0';
    unit->bytesPrinted = 0;
    unit->paused = 0;
    unit->waitingForData = 0;
    PrintStep(device, unit);
    message->flag = 0;
}

void PrintStep(struct SpoolDevice* device, struct SpoolUnit* unit) {
    if (!unit->printFile || unit->paused) return;
    if (unit->followingSpool && unit->bytesSpooled - unit->bytesPrinted <= device->bufferSize) {
        unit->waitingForData = 1;
        return;
    }
    unit->waitingForData = 0;
    for (;;) {
        UBYTE* chunk = nullptr;
        LONG length = AsyncRead(unit->printFile, &chunk);
        if (length > 0) {
            IOStdReq* request = &unit->ioRequest.IOSer;
            request->io_Command = CMD_WRITE;
            request->io_Data = chunk;
            request->io_Length = static_cast<ULONG>(length);
            IExec->SendIO(Io(unit));
            unit->bytesPrinted += static_cast<ULONG>(length);
            return;
        }
        if (length == 0 && unit->followingSpool) {
            unit->waitingForData = 1;
            return;
        }
        if (length < 0 || !FileHasGrown(unit)) break;
    }
    Finish(device, unit);
}

void HandleOutputReplies(struct SpoolDevice* device) {
    // The replies standing now. A device that is done at once replies the
    // next chunk before PrintStep returns; that reply waits for the next
    // round of the server loop, so spooling gets its turn between chunks.
    List standing;
    IExec->NewList(&standing);
    while (Message* message = IExec->GetMsg(&device->ioReplyPort)) IExec->AddTail(&standing, &message->mn_Node);
    while (Node* node = IExec->RemHead(&standing)) {
        auto* unit = reinterpret_cast<SpoolUnit*>(reinterpret_cast<UBYTE*>(node) - offsetof(SpoolUnit, ioRequest));
        if (unit->ioRequest.IOSer.io_Error != 0) {
            FailPrint(device, unit, PRINT_FAILED);
            continue;
        }
        if (!unit->followingSpool) TrySendNotice(device, SPM_PROGRESS, unit, {"", unit->bytesPrinted, 0, 0});
        PrintStep(device, unit);
    }
}

void HandleAbortPrint(struct SpoolUnit* unit, CONST_STRPTR fileName) {
    if (!IsPrinting(unit, fileName)) return;
    if (!IExec->CheckIO(Io(unit))) IExec->AbortIO(Io(unit));
    IExec->WaitIO(Io(unit));  // also takes a reply still standing in ioReplyPort
    EndPrint(unit);
}

void FailPrint(struct SpoolDevice* device, struct SpoolUnit* unit, WORD flag) {
    if (!IExec->CheckIO(Io(unit))) IExec->AbortIO(Io(unit));
    IExec->WaitIO(Io(unit));
    LONG cause = EndPrint(unit);  // the device names the cause only in its close result
    SendNotice(device, SPM_PRINTDONE, unit, {unit->printName, 0, flag, flag == PRINT_FAILED ? cause : 0});
}

void HandlePause(struct SpoolDevice* device, struct SpoolUnit* unit, CONST_STRPTR fileName, WORD pause) {
    if (!IsPrinting(unit, fileName)) return;
    unit->paused = pause;
    if (pause || !IExec->CheckIO(Io(unit))) return;
    // A reply still standing in ioReplyPort must leave it before the
    // request goes out again; its progress shows with the next chunk's.
    IExec->WaitIO(Io(unit));
    if (unit->ioRequest.IOSer.io_Error != 0) {
        FailPrint(device, unit, PRINT_FAILED);
        return;
    }
    PrintStep(device, unit);
}
