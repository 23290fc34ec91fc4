// RemoveJob: a job leaves the queue, and its spool file goes with it, to
// DELCOM or deleted.
#include <cstring>

#include "capture/capture.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/spool_names.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "jobs/index_file.h"
#include "printing/datatypes_print.h"
#include "printing/delete_command.h"
#include "printing/print_engine.h"
#include "ui/app_icon.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

namespace {

constexpr int kVisibleNameOffset = 5;  // "sw" and three digits

// A removed job's spool file that the server still has open: it goes when
// the server's answers to the aborts RemoveJob sent are back, so that the
// main loop never waits for the server to let go. One print and one spool
// per unit may hold a file, and the engine prints one job at a time.
struct HeldFile {
    WORD awaited;  // answers still to come; 0: the slot is free
    char fileName[SPOOL_NAME_SIZE];
};
HeldFile heldFiles[MAX_WEDGE_ENTRIES + 1];  // main process only

// Disposes of the spool file; a file that cannot be locked (none, or a
// datatypes job's, which lies elsewhere) is left alone.
void DisposeOfFile(CONST_STRPTR fileName) {
    BPTR lock = IDOS->Lock(fileName, SHARED_LOCK);
    if (!lock) return;
    IDOS->UnLock(lock);
    CONST_STRPTR command = SettingText(OPT_DELCOM);
    if (command && *command) {
        RunDeleteCommand(command, fileName);
    } else if (!IDOS->DeleteFile(fileName)) {
        ShowError(ShownJobName(fileName));
    }
    CountSpoolFileGone();  // its number may be free again
}

// Whether nobody has the file open now (or there is none).
bool NobodyHolds(CONST_STRPTR fileName) {
    BPTR lock = IDOS->Lock(fileName, SHARED_LOCK);
    if (!lock) return true;
    bool alone = IDOS->ChangeMode(CHANGE_LOCK, lock, EXCLUSIVE_LOCK);
    IDOS->UnLock(lock);
    return alone;
}

// The file once the server has answered `awaited` aborts of it; at once
// when there are none, when the server has let go already, or when no
// slot is free.
void DisposeWhenReleased(CONST_STRPTR fileName, WORD awaited) {
    HeldFile* slot = nullptr;
    if (awaited != 0 && !NobodyHolds(fileName)) {
        for (HeldFile& held : heldFiles) {
            if (held.awaited == 0) {
                slot = &held;
                break;
            }
        }
    }
    if (!slot) {
        DisposeOfFile(fileName);
        return;
    }
    slot->awaited = awaited;
    std::strcpy(slot->fileName, fileName);
}

}  // namespace

void SpoolFileReleased(CONST_STRPTR fileName) {
    for (HeldFile& held : heldFiles) {
        if (held.awaited == 0 || !SameSpoolName(held.fileName, fileName)) continue;
        if (--held.awaited == 0) DisposeOfFile(held.fileName);
        return;
    }
}

void RemoveJob(struct Job* job) {
    if (!job || job == nextJobMarker || job->locked) return;
    WORD aborts = 0;
    if (job->size == 0 && !job->sourceDir && SendToSpoolServer(SPM_ABORTSPOOL, job->unit, job->fileName, 0)) ++aborts;
    if (job == currentJob && DropCurrentJob()) ++aborts;
    DetachJobList();  // the callers show the list again
    UnlinkJob(job);
    if (job == datatypeJob) AbortDatatypePrint();
    DisposeWhenReleased(job->fileName, aborts);
    if (job->sourceDir) IDOS->UnLock(job->sourceDir);
    FreeMemory(job);
    ScheduleIndexSave();
    DropAppIcon();
}
