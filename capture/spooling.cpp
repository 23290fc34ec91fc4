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
// Seven digits at most: with the longest job name the server gives, the
// file name still fits every name buffer.
constexpr LONG kMaxSpoolNumber = 10000000;
static_assert(2 + 7 + MAX_OPENER_NAME < SPOOL_NAME_SIZE, "a spool file name fits its buffers");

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
        unit->namedByCommand = 1;
    }
    ULONG taken = text + 1 < *length ? text + 1 : *length;
    request->io_Actual = taken;
    *data += taken;
    *length -= taken;
}

// The lowest number of a job name that is free is found cheaply: the
// server remembers, for the few names it used last, the number it took
// last. Every number below it was taken then and stays taken until its
// spool file leaves the drawer; the program names each file it removes
// (SpoolFilesGoneSince), so those numbers are tried first. When more
// files went than the program keeps names of, or more numbers of one name
// came free than the hint holds, the search starts at 0 again. A file
// deleted by hand behind the program's back is not seen: its number is
// taken again after the search next starts at 0.
NameHint* HintFor(SpoolDevice* device, CONST_STRPTR jobName) {
    for (NameHint& hint : device->nameHints) {
        if (hint.jobName[0] && SameSpoolName(hint.jobName, jobName)) return &hint;
    }
    return nullptr;
}

NameHint* NewHint(SpoolDevice* device, CONST_STRPTR jobName) {
    NameHint* hint = &device->nameHints[device->nextHint++ % NAME_HINTS];
    std::strcpy(hint->jobName, jobName);
    hint->number = 0;
    hint->gone = SpoolFilesGone();  // before the search: a removal during it is seen next time
    hint->freedCount = 0;
    return hint;
}

// The running number of spool file `fileName` when it is a file of job
// name `jobName` ("sw", at least three digits, the name), else -1.
LONG NumberIn(CONST_STRPTR fileName, CONST_STRPTR jobName) {
    size_t length = std::strlen(fileName);
    size_t nameLength = std::strlen(jobName);
    if (length < 5 + nameLength || strncasecmp(fileName, "sw", 2) != 0) return -1;
    if (!SameSpoolName(fileName + length - nameLength, jobName)) return -1;
    size_t digits = length - nameLength - 2;
    if (digits > 7 || (digits > 3 && fileName[2] == '0')) return -1;  // not a number the server writes
    LONG number = 0;
    for (size_t i = 2; i < 2 + digits; ++i) {
        if (fileName[i] < '0' || fileName[i] > '9') return -1;
        number = number * 10 + (fileName[i] - '0');
    }
    return number;
}

void LearnGone(CONST_STRPTR fileName, void* data) {
    auto* hint = static_cast<NameHint*>(data);
    LONG number = NumberIn(fileName, hint->jobName);
    if (number < 0 || number >= hint->number) return;  // the search gets there anyway
    if (hint->freedCount == NAME_HINT_FREED) {
        hint->number = 0;  // too many to keep: every number is looked at again
        return;
    }
    hint->freed[hint->freedCount++] = number;
}

// Whether spool file name `n` of `jobName` (made in `name`) names nothing.
// Only a missing object is free: a name that cannot be locked for another
// reason, such as a file that another unit is writing, is taken.
bool NameFree(LONG n, CONST_STRPTR jobName, STRPTR name) {
    FormatSpoolName(name, n, jobName);
    BPTR lock = IDOS->Lock(name, SHARED_LOCK);
    if (lock) {
        IDOS->UnLock(lock);
        return false;
    }
    return IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND;
}

// The lowest free number among the hint's freed ones, taken out of them;
// -1 when none is free.
LONG TakeFreed(NameHint* hint, STRPTR name) {
    while (hint->freedCount) {
        UWORD lowest = 0;
        for (UWORD i = 1; i < hint->freedCount; ++i) {
            if (hint->freed[i] < hint->freed[lowest]) lowest = i;
        }
        LONG number = hint->freed[lowest];
        hint->freed[lowest] = hint->freed[--hint->freedCount];
        if (NameFree(number, hint->jobName, name)) return number;
    }
    return -1;
}

// The first "sw%03ld%s" name that names nothing.
bool FindFreeName(SpoolDevice* device, CONST_STRPTR jobName, STRPTR name) {
    NameHint* hint = HintFor(device, jobName);
    if (!hint) {
        hint = NewHint(device, jobName);
    } else if (!SpoolFilesGoneSince(&hint->gone, LearnGone, hint) || hint->number == 0) {
        hint->number = 0;
        hint->freedCount = 0;
    }
    if (TakeFreed(hint, name) >= 0) return true;
    for (LONG n = hint->number; n < kMaxSpoolNumber; ++n) {
        if (NameFree(n, jobName, name)) {
            hint->number = n;
            return true;
        }
    }
    IDOS->SetIoErr(ERROR_OBJECT_EXISTS);  // every number of the name is taken: the job fails saying so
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
    // The job keeps what the platform's host knows of its opener: its
    // user, and the host's name of a job named after the opener.
    if (unit->opener) HostKeepJobOrigin(name, unit->opener, unit->namedByCommand ? FALSE : TRUE);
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
