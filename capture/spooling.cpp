// Write and close handling of the spool server (see the design notes in
// spooling.h).
#include "capture/spooling.h"

#include <strings.h>

#include <cstring>

#include "capture/async_file.h"
#include "capture/print_output.h"
#include "capture/server_notices.h"
#include "core/libraries.h"
#include "core/spool_names.h"
#include "platform/host.h"

namespace {

constexpr ULONG kNulTerminated = 0xFFFFFFFF;  // io_Length -1
constexpr LONG kMaxSpoolNumber = 10000;       // names up to 31 characters

// The job fails with the DOS error `code` (0: none known); a print that
// follows its file stops at once, so that nothing of a job that will not
// be kept goes on to the printer.
void FailSpool(SpoolDevice* device, SpoolUnit* unit, LONG code) {
    unit->spoolFailed = 1;
    if (!unit->spoolError) unit->spoolError = code;
    if (unit->followingSpool && unit->printFile) FailPrint(device, unit, PRINT_SPOOL_FAILED);
    unit->followingSpool = 0;
}

// A job-name command at the start of the first write names the job; it
// and its NUL count as written, and what follows is print data.
void TakeJobName(SpoolUnit* unit, IOStdReq* request, const UBYTE** data, ULONG* length) {
    if (*length < JOB_NAME_COMMAND_LENGTH ||
        strncasecmp(reinterpret_cast<const char*>(*data), JOB_NAME_COMMAND, JOB_NAME_COMMAND_LENGTH) != 0) {
        return;
    }
    ULONG text = strnlen(reinterpret_cast<const char*>(*data), *length);
    if (text > JOB_NAME_COMMAND_LENGTH) {
        ULONG nameLength = text - JOB_NAME_COMMAND_LENGTH - 1;  // without the closing brace
        SetJobName(unit->jobName, reinterpret_cast<const char*>(*data) + JOB_NAME_COMMAND_LENGTH, nameLength,
                   MAX_OPENER_NAME);
        unit->opener = nullptr;
    }
    ULONG taken = text + 1 < *length ? text + 1 : *length;
    request->io_Actual = taken;
    *data += taken;
    *length -= taken;
}

// The lowest number of a job name that is free is found cheaply: the
// server remembers, for the few names it used last, the number it took
// last. Every number below it was taken then and stays taken until a
// spool file leaves the drawer, which the program counts
// (SpoolFilesGone); once that count has moved, the search starts at 0
// again. A file deleted by hand behind the program's back is not counted:
// its number is taken again after the program's next removal.
NameHint* HintFor(SpoolDevice* device, CONST_STRPTR jobName) {
    for (NameHint& hint : device->nameHints) {
        if (hint.jobName[0] && SameSpoolName(hint.jobName, jobName)) return &hint;
    }
    return nullptr;
}

void RememberNumber(SpoolDevice* device, CONST_STRPTR jobName, LONG number, ULONG gone) {
    NameHint* hint = HintFor(device, jobName);
    if (!hint) {
        hint = &device->nameHints[device->nextHint++ % NAME_HINTS];
        std::strcpy(hint->jobName, jobName);
    }
    hint->number = number;
    hint->gone = gone;
}

// The first "sw%03ld%s" name that names nothing. Only a missing object is
// free: a name that cannot be locked for another reason, such as a file
// that another unit is writing, is taken.
bool FindFreeName(SpoolDevice* device, CONST_STRPTR jobName, STRPTR name) {
    ULONG gone = SpoolFilesGone();  // before the search: a removal during it is seen next time
    NameHint* hint = HintFor(device, jobName);
    for (LONG n = hint && hint->gone == gone ? hint->number : 0; n < kMaxSpoolNumber; ++n) {
        FormatSpoolName(name, n, jobName);
        BPTR lock = IDOS->Lock(name, SHARED_LOCK);
        if (lock) {
            IDOS->UnLock(lock);
        } else if (IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND) {
            RememberNumber(device, jobName, n, gone);
            return true;
        }
    }
    return false;
}

// Makes the unit's spool file; FALSE when the job fails instead.
bool StartSpoolFile(SpoolDevice* device, SpoolUnit* unit) {
    char name[SPOOL_NAME_SIZE];
    AsyncFile* file =
        FindFreeName(device, unit->jobName, name) ? AsyncOpen(name, MODE_NEWFILE, device->bufferSize) : nullptr;
    if (!file) {
        FailSpool(device, unit, IDOS->IoErr());
        return false;
    }
    unit->spoolFile = file;
    // A job named after its opener keeps the opener's host name, for the
    // host, where the platform has one.
    if (unit->opener) HostKeepJobName(name, unit->opener);
    SendNotice(device, SPM_NEWFILE, unit, {name, 0, 0, 0});
    std::strcpy(unit->jobName, name);
    return true;
}

}  // namespace

void HandleWrite(struct SpoolDevice* device, struct SpoolUnit* unit, struct IOStdReq* request) {
    if (request->io_Error == IOERR_ABORTED) {  // aborted before the server took it
        FailSpool(device, unit, 0);
        request->io_Actual = 0;
        return;
    }
    request->io_Actual = 0;
    auto* data = static_cast<const UBYTE*>(request->io_Data);
    ULONG length = request->io_Length;
    if (!data && length != 0) {
        request->io_Error = IOERR_BADADDRESS;
        return;
    }
    if (length == kNulTerminated) length = static_cast<ULONG>(std::strlen(reinterpret_cast<const char*>(data))) + 1;

    if (!unit->spoolFile) {
        if (unit->spoolFailed) {
            request->io_Error = IOERR_ABORTED;
            return;
        }
        TakeJobName(unit, request, &data, &length);
        if (!StartSpoolFile(device, unit)) {
            request->io_Error = IOERR_ABORTED;
            return;
        }
    }

    ULONG written = 0;
    if (unit->spoolFailed) {
        request->io_Error = IOERR_ABORTED;
    } else {
        LONG result = AsyncWrite(unit->spoolFile, data, length);
        written = result > 0 ? static_cast<ULONG>(result) : 0;
        if (written != length) {
            request->io_Error = IOERR_ABORTED;
            FailSpool(device, unit, IDOS->IoErr());
        }
    }
    unit->bytesSpooled += written;
    request->io_Actual += written;
    if (unit->waitingForData) PrintStep(device, unit);
}

void HandleClose(struct SpoolDevice* device, struct SpoolUnit* unit, struct IOStdReq* request) {
    if (unit->spoolFile) {
        if (!AsyncClose(unit->spoolFile) && !unit->spoolFailed) FailSpool(device, unit, IDOS->IoErr());
        unit->followingSpool = 0;
        unit->spoolFile = nullptr;
        ULONG count = unit->spoolFailed ? 0 : unit->bytesSpooled;
        SendNotice(device, SPM_FILEDONE, unit, {unit->jobName, count, 0, unit->spoolError});
        if (unit->waitingForData) PrintStep(device, unit);  // a print following the file ends now
    }
    request->io_Error = unit->spoolFailed ? IOERR_ABORTED : 0;
    request->io_Actual = unit->spoolFailed ? static_cast<ULONG>(unit->spoolError) : 0;
    // The period's end, before the client hears of it: the next Open
    // finds the spool fields clear and need not touch them.
    unit->bytesSpooled = 0;
    unit->spoolFailed = 0;
    unit->spoolError = 0;
}

void AbortSpool(struct SpoolDevice* device, struct SpoolUnit* unit, CONST_STRPTR fileName) {
    if (!unit->spoolFile || !SameSpoolName(unit->jobName, fileName)) return;
    AsyncClose(unit->spoolFile);
    unit->followingSpool = 0;
    unit->spoolFailed = 1;
    unit->spoolFile = nullptr;
    if (unit->waitingForData) PrintStep(device, unit);
}
