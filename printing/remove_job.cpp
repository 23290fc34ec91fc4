// RemoveJob: a job leaves the queue, and its spool file goes with it, to
// DELCOM or deleted.
#include <cstring>

#include "capture/capture.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "core/spool_names.h"
#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "printing/datatypes_print.h"
#include "printing/delete_command.h"
#include "printing/print_engine.h"
#include "ui/app_icon.h"
#include "ui/requesters.h"

namespace {

constexpr int kReleaseTries = 10;  // the server has up to 5 seconds to let go
constexpr ULONG kReleaseWaitTicks = 25;
constexpr int kVisibleNameOffset = 5;  // "sw" and three digits

// Disposes of the spool file once nobody else has it open; a file that
// cannot be locked (none, or a datatypes job's, which lies elsewhere) is
// left alone.
void DisposeOfFile(const Job* job) {
    BPTR lock = IDOS->Lock(job->fileName, SHARED_LOCK);
    if (!lock) return;
    for (int n = 0; n < kReleaseTries && !IDOS->ChangeMode(CHANGE_LOCK, lock, EXCLUSIVE_LOCK); ++n) {
        IDOS->Delay(kReleaseWaitTicks);
    }
    IDOS->UnLock(lock);
    CONST_STRPTR command = SettingText(OPT_DELCOM);
    if (command && *command) {
        RunDeleteCommand(command, job->fileName);
    } else if (!IDOS->DeleteFile(job->fileName)) {
        ShowError(ShownJobName(job->fileName));
    }
    CountSpoolFileGone(job->fileName);  // its number may be free again
}

}  // namespace

void RemoveJob(struct Job* job) {
    if (!job || job == nextJobMarker || job->locked) return;
    if (job->size == 0 && !job->sourceDir) SendToSpoolServer(SPM_ABORTSPOOL, job->unit, job->fileName, 0);
    if (job == currentJob) DropCurrentJob();
    UnlinkJob(job);
    if (job == datatypeJob) AbortDatatypePrint();
    DisposeOfFile(job);
    if (job->sourceDir) IDOS->UnLock(job->sourceDir);
    FreeMemory(job);
    ScheduleIndexSave();
    DropAppIcon();
}
