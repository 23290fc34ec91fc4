// ScanSpoolDrawer; see drawer_scan.h.
#include "jobs/drawer_scan.h"

#include <cstring>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "jobs/job.h"
#include "jobs/job_comment.h"
#include "jobs/job_dates.h"

namespace {

void TakeEntry(struct RDArgs* args, const FileInfoBlock& info) {
    SpoolComment comment;
    if (!ReadJobComment(args, info.fib_Comment, &comment)) return;
    // A name too long for a Job could not be found again by it; such a
    // file was not made by the spooler and is left alone.
    if (std::strlen(info.fib_FileName) >= sizeof(Job::fileName)) return;
    if (info.fib_Size == 0) {
        IDOS->DeleteFile(info.fib_FileName);
        return;
    }
    Job* job = NewJob(info.fib_FileName, comment.printCount, 1);
    if (!job) return;
    job->size = static_cast<ULONG>(info.fib_Size);
    job->unit = comment.unit;
    job->locked = comment.locked ? 1 : 0;
    SetJobDate(job, &info.fib_Date);
    AppendJob(job);
}

}  // namespace

void ScanSpoolDrawer() {
    auto* args = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
    auto* anchor = static_cast<AnchorPath*>(AllocateMemory(sizeof(AnchorPath)));
    if (args && anchor) {
        // Directories are not told apart: a matching drawer is taken like a
        // file (its comment alone decides).
        for (LONG error = IDOS->MatchFirst(SPOOL_NAME_PATTERN, anchor); error == 0; error = IDOS->MatchNext(anchor)) {
            TakeEntry(args, anchor->ap_Info);
        }
        IDOS->MatchEnd(anchor);
    }
    FreeMemory(anchor);
    if (args) IDOS->FreeDosObject(DOS_RDARGS, args);
}
