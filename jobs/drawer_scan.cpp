// ScanSpoolDrawer; see drawer_scan.h.
#include "jobs/drawer_scan.h"

#include <cstring>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "jobs/job.h"
#include "jobs/job_comment.h"
#include "jobs/job_dates.h"

namespace {

// Appends a job for the entry when it is a spool file; TRUE when it did.
bool TakeEntry(struct RDArgs* args, const FileInfoBlock& info) {
    SpoolComment comment;
    if (!ReadJobComment(args, info.fib_Comment, &comment)) return false;
    // A name too long for a Job could not be found again by it, and one
    // with a ':' would name another place; such a file was not made by the
    // spooler and is left alone.
    if (!IsSpoolFileName(info.fib_FileName)) return false;
    if (info.fib_Size == 0) {
        IDOS->DeleteFile(info.fib_FileName);
        return false;
    }
    // A spool file cut short waits, paused, until the user wants its part.
    Job* job = NewJob(info.fib_FileName, comment.printCount, comment.incomplete ? 0 : 1);
    if (!job) return false;
    job->size = static_cast<ULONG>(info.fib_Size);
    job->unit = comment.unit;
    job->locked = comment.locked ? 1 : 0;
    job->incomplete = comment.incomplete ? 1 : 0;
    SetJobDate(job, &info.fib_Date);
    AppendJob(job);
    return true;
}

// Takes every matching entry for which `wanted` holds; TRUE when one
// became a job.
template <typename Wanted>
bool ScanFor(Wanted wanted) {
    bool taken = false;
    auto* args = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
    auto* anchor = static_cast<AnchorPath*>(AllocateMemory(sizeof(AnchorPath)));
    if (args && anchor) {
        // Directories are not told apart: a matching drawer is taken like a
        // file (its comment alone decides).
        for (LONG error = IDOS->MatchFirst(SPOOL_NAME_PATTERN, anchor); error == 0; error = IDOS->MatchNext(anchor)) {
            if (wanted(anchor->ap_Info) && TakeEntry(args, anchor->ap_Info)) taken = true;
        }
        IDOS->MatchEnd(anchor);
    }
    FreeMemory(anchor);
    if (args) IDOS->FreeDosObject(DOS_RDARGS, args);
    return taken;
}

}  // namespace

void ScanSpoolDrawer() {
    ScanFor([](const FileInfoBlock&) { return true; });
}

BOOL AddUnlistedSpoolFiles() {
    return ScanFor([](const FileInfoBlock& info) { return FindJob(info.fib_FileName) == nullptr; }) ? TRUE : FALSE;
}
