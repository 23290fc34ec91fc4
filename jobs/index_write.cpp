// Writing the index: WriteIndex, SaveIndex and the deferred save.
//
// Design notes. The index is the queue's memory across a crash, so a save
// that is cut short at any point must leave either the previous index or
// the new one, each complete, or none at all, and a ".index" that the
// next start trusts must show every spooled job. The steps:
//
//   1. the lines go to ".index.new", which nobody reads;
//   2. ".index" is deleted and ".index.new" renamed to it (the file system
//      refuses to rename onto an existing name); between the two there is
//      no index, and the next start rescans;
//   3. renaming stamped the drawer with the current time, newer than the
//      file's own date, so the file's last byte (its final newline) is
//      written once more: its date becomes at least the drawer's and the
//      next start trusts it. Cut short before this, the next start finds
//      the drawer newer and rescans.
//
// A spool job still being written has no size and no line; a trusted
// index would hide its file after a crash. While there is one, a save
// only deletes ".index" (the next start then rescans); the save that
// follows the end of that job writes the full queue.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/timer_service.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "ui/requesters.h"

namespace {

bool SpoolJobUnfinished() {
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (JobIsSpooling(job)) return true;
    }
    return false;
}

// The name as the text between the line's double quotes, so that the
// reader gets it back whatever it holds: ReadArgs takes '*' inside quotes
// as an escape, and a quote or a newline would end the name or the line.
// `quoted` has room for twice the longest name.
void QuoteName(STRPTR quoted, CONST_STRPTR name) {
    for (; *name; ++name) {
        if (*name == '*' || *name == '"' || *name == '\n') *quoted++ = '*';
        *quoted++ = *name == '\n' ? 'N' : *name;
    }
    *quoted = '\0';
}

bool WriteLines(BPTR file) {
    if (IDOS->FPuts(file, INDEX_HEADER) != 0) return false;
    char name[2 * SPOOL_NAME_SIZE];
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (job->size == 0) continue;
        QuoteName(name, job->fileName);
        if (IDOS->FPrintf(file, INDEX_LINE_FORMAT, name, static_cast<LONG>(job->size),
                          static_cast<LONG>(job->printCount), static_cast<LONG>(job->unit),
                          job->locked ? "LOCKED " : "", job->incomplete ? "INCOMPLETE " : "", job->created.ds_Days,
                          job->created.ds_Minute, job->created.ds_Tick) <= 0) {
            return false;
        }
    }
    return true;
}

// Closing writes what is still buffered; its failure is a failed save. A
// failed write's error stays the one IoErr tells.
bool ClosedAfter(BPTR file, bool written) {
    LONG code = IDOS->IoErr();
    bool closed = IDOS->Close(file);
    if (!written) IDOS->SetIoErr(code);
    return written && closed;
}

bool WriteNewFile() {
    BPTR file = IDOS->Open(INDEX_NEW_FILE_NAME, MODE_NEWFILE);
    if (!file) return false;
    return ClosedAfter(file, WriteLines(file));
}

bool ReplaceIndex() {
    if (!IDOS->DeleteFile(INDEX_FILE_NAME) && IDOS->IoErr() != ERROR_OBJECT_NOT_FOUND) return false;
    return IDOS->Rename(INDEX_NEW_FILE_NAME, INDEX_FILE_NAME);
}

// The file's date follows the drawer's: see the design notes, step 3.
bool RestampIndex() {
    BPTR file = IDOS->Open(INDEX_FILE_NAME, MODE_OLDFILE);
    if (!file) return false;
    return ClosedAfter(file, IDOS->Seek(file, -1, OFFSET_END) >= 0 && IDOS->Write(file, "\n", 1) == 1);
}

}  // namespace

BOOL WriteIndex() {
    if (SpoolJobUnfinished()) {
        if (!IDOS->DeleteFile(INDEX_FILE_NAME) && IDOS->IoErr() != ERROR_OBJECT_NOT_FOUND) return FALSE;
        return TRUE;
    }
    if (WriteNewFile() && ReplaceIndex() && RestampIndex()) return TRUE;
    LONG code = IDOS->IoErr();
    IDOS->DeleteFile(INDEX_NEW_FILE_NAME);
    IDOS->SetIoErr(code);
    return FALSE;
}

void SaveIndex() {
    BusyOnWithTitle(GetString(MSG_SAVING_INDEX));
    if (!WriteIndex()) {
        ShowError(GetString(MSG_INDEX_SAVE_ERROR));
        IDOS->DeleteFile(INDEX_FILE_NAME);
    }
    BusyOffWithTitle();
}

void ScheduleIndexSave() {
    StartTimer(TIMER_INDEX, INDEX_SAVE_DELAY);
}
