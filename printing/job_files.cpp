// The job files (see job_files.h).
//
// QueueFiles and Print files: files put into the queue. A saved spool
// file (its comment says RAWPRINTERDATA) is copied into the spool drawer
// and comes back as the raw job it was, with its unit, copies and lock;
// any other file stays where it is and becomes a datatypes job, with a
// lock on its drawer and no size, printed through datatypes.
#include "printing/job_files.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "jobs/display_name.h"
#include "jobs/index_file.h"
#include "jobs/job_comment.h"
#include "jobs/job_dates.h"
#include "jobs/selection.h"
#include "platform/asl.h"
#include "platform/icon.h"
#include "platform/wbarg.h"
#include "printing/copy_file.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "ui/app_presence.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kPathSize = 256;

// The job of the file `name` of the current directory (`info` its
// examination), or NULL when it is dropped.
Job* MakeJob(RDArgs* args, const FileInfoBlock* info, CONST_STRPTR name, BPTR drawer) {
    SpoolComment comment = {};
    bool spoolFile = ReadJobComment(args, info->fib_Comment, &comment);
    char fileName[SPOOL_NAME_SIZE];
    UniqueSpoolName(name, fileName);
    UWORD printCount = nextJobMarker->printCount;
    WORD active = comment.incomplete ? 0 : nextJobMarker->active;  // a part waits until wanted
    Job* job = spoolFile ? NewJob(fileName, printCount, active) : NewDatatypeJob(fileName, name, printCount, active);
    if (!job) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        return nullptr;
    }
    if (spoolFile) {
        SetJobDate(job, &info->fib_Date);
        job->size = static_cast<ULONG>(info->fib_Size);
        job->unit = comment.unit;
        job->locked = comment.locked ? 1 : 0;
        job->incomplete = comment.incomplete ? 1 : 0;
        job->printCount = comment.printCount;
        char path[kPathSize] = "";
        if (!IDOS->AddPart(path, SettingText(OPT_SPOOLDRAWER), kPathSize) ||
            !IDOS->AddPart(path, job->fileName, kPathSize)) {
            ShowMessage(GetString(MSG_PATH_TOO_LONG), SettingText(OPT_SPOOLDRAWER));
        } else if (CopyFile(name, path) == 0) {
            return job;
        } else {
            ShowError(name);
        }
    } else {
        job->sourceDir = IDOS->DupLock(drawer);
        if (job->sourceDir) return job;
    }
    FreeMemory(job);
    return nullptr;
}

}  // namespace

void QueueFiles(const struct WBArg* args, LONG count) {
    BusyOn(FALSE);
    auto* rdArgs = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
    auto* info = static_cast<FileInfoBlock*>(IDOS->AllocDosObject(DOS_FIB, nullptr));
    if (!rdArgs || !info) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        IDOS->FreeDosObject(DOS_FIB, info);
        IDOS->FreeDosObject(DOS_RDARGS, rdArgs);
        BusyOff();
        return;
    }
    for (LONG n = 0; n < count; ++n) {
        CONST_STRPTR name = args[n].wa_Name;
        if (!name || !name[0]) continue;  // a drawer
        BPTR previous = IDOS->CurrentDir(args[n].wa_Lock);
        BPTR lock = IDOS->Lock(name, SHARED_LOCK);
        if (lock && IDOS->Examine(lock, info)) {
            if (Job* job = MakeJob(rdArgs, info, name, args[n].wa_Lock)) {
                DetachJobList();
                InsertNewJob(job);
            }
        }
        if (lock) IDOS->UnLock(lock);
        IDOS->CurrentDir(previous);
    }
    IDOS->FreeDosObject(DOS_FIB, info);
    StartNextJob();
    RefreshJobList(TRUE);
    appPresence.UpdateAppIcon();
    IDOS->FreeDosObject(DOS_RDARGS, rdArgs);
    BusyOff();
}

void PrintFiles() {
    if (!RequestFile(GetString(MSG_ITEM_PRINT) + 2, SettingText(OPT_PRINTDRAWER), nullptr, FALSE)) return;
    QueueFiles(fileRequester->fr_ArgList, fileRequester->fr_NumArgs);
    ScheduleIndexSave();
}

// Save as: the selected job's spool file copied to a file of the user's
// choice. The copy keeps the job's comment, so that printing the file
// later brings it back as the raw job it was.
namespace {

// A project icon for the saved file, when CREATEICONS asks for one.
void SaveIcon(CONST_STRPTR path) {
    DiskObject* icon = IIcon->GetDefDiskObject(WBPROJECT);
    if (!icon || !IIcon->PutDiskObject(path, icon)) ShowError(GetString(MSG_ICON_SAVE_ERROR));
    if (icon) IIcon->FreeDiskObject(icon);
}

}  // namespace

void SaveSelectedJobAs() {
    Job* job = selectedJob;
    if (!job || job == nextJobMarker) return;
    char name[DISPLAY_NAME_SIZE];
    FormatDisplayName(job, name);
    if (!RequestFile(GetString(MSG_ITEM_SAVE_AS) + 2, SettingText(OPT_SAVEDRAWER), name, TRUE)) return;
    char path[kPathSize] = "";
    if (!IDOS->AddPart(path, fileRequester->fr_Drawer, kPathSize) ||
        !IDOS->AddPart(path, fileRequester->fr_File, kPathSize)) {
        ShowMessage(GetString(MSG_PATH_TOO_LONG), fileRequester->fr_Drawer);
        return;
    }
    BusyOn(TRUE);
    BPTR existing = IDOS->Lock(path, SHARED_LOCK);
    bool go = true;
    if (existing) {
        IDOS->UnLock(existing);
        go = AskYesNo(MSG_FILE_EXISTS, static_cast<CONST_STRPTR>(path)) != 0;
    }
    if (go && CopyFile(job->fileName, path) != 0) {
        ShowError(GetString(MSG_CANNOT_COPY));
    } else if (go && SettingOn(OPT_CREATEICONS)) {
        SaveIcon(path);
    }
    BusyOff();
}
