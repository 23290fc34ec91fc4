// The job list and its next-job marker; see job.h.
#include "jobs/job.h"

#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "jobs/selection.h"

struct List JobList;
struct Job* nextJobMarker = nullptr;

namespace {

Node* AsNode(Job* job) {
    return reinterpret_cast<Node*>(&job->node);
}

// A zero-filled record with `extra` bytes of its own behind it.
Job* AllocateJob(size_t extra = 0) {
    return static_cast<Job*>(AllocateMemory(static_cast<ULONG>(sizeof(Job) + extra)));
}

Job* FillJob(Job* job, CONST_STRPTR fileName, UWORD printCount, WORD active) {
    if (!job) return nullptr;
    std::strncpy(job->fileName, fileName, sizeof(job->fileName) - 1);
    job->copyNumber = 1;
    job->printCount = printCount;
    job->active = active;
    return job;
}

}  // namespace

void InitJobList() {
    IExec->NewList(&JobList);
    nextJobMarker = nullptr;
}

void FreeJobList() {
    while (Job* job = FirstJob()) {
        IExec->Remove(AsNode(job));
        if (job->sourceDir) IDOS->UnLock(job->sourceDir);
        FreeMemory(job);
    }
    InitJobList();
}

struct Job* NewJob(CONST_STRPTR fileName, UWORD printCount, WORD active) {
    return FillJob(AllocateJob(), fileName, printCount, active);
}

struct Job* NewDatatypeJob(CONST_STRPTR fileName, CONST_STRPTR name, UWORD printCount, WORD active) {
    size_t length = std::strlen(name);
    Job* job = FillJob(AllocateJob(length + 1), fileName, printCount, active);
    if (!job) return nullptr;
    auto* copy = reinterpret_cast<STRPTR>(job + 1);
    std::memcpy(copy, name, length + 1);
    job->sourceName = copy;
    return job;
}

BOOL JobIsSpooling(const struct Job* job) {
    return job != nextJobMarker && job->size == 0 && !job->sourceDir;
}

struct Job* CreateMarker() {
    Job* marker = AllocateJob();
    if (!marker) return nullptr;
    marker->printCount = static_cast<UWORD>(DefaultPrintCount());
    marker->active = NewJobsActive() ? 1 : 0;
    // A translated text longer than the room behind the five NULs is cut:
    // the record's size is fixed, and the marker's text is only shown.
    CONST_STRPTR text = GetString(MSG_NEXT_JOB);
    std::strncpy(marker->fileName + SPOOL_NAME_PREFIX_LENGTH, text ? text : "",
                 sizeof(marker->fileName) - SPOOL_NAME_PREFIX_LENGTH - 1);
    IExec->AddHead(&JobList, AsNode(marker));
    nextJobMarker = marker;
    return marker;
}

struct Job* FirstJob() {
    Node* head = JobList.lh_Head;
    return head && head->ln_Succ ? reinterpret_cast<Job*>(head) : nullptr;
}

struct Job* NextJob(struct Job* job) {
    Node* next = reinterpret_cast<Node*>(job->node.mln_Succ);
    if (!next || !next->ln_Succ) return nullptr;
    return reinterpret_cast<Job*>(next);
}

LONG EntryCount() {
    return EntryPosition(nullptr);
}

LONG EntryPosition(const struct Job* job) {
    LONG position = 0;
    for (Job* entry = FirstJob(); entry && entry != job; entry = NextJob(entry)) ++position;
    return position;
}

struct Job* FindJob(CONST_STRPTR name) {
    if (!name || name[0] == '\0') return nullptr;
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (SameSpoolName(job->fileName, name)) return job;
    }
    return nullptr;
}

void InsertNewJob(struct Job* job) {
    IExec->Insert(&JobList, AsNode(job), reinterpret_cast<Node*>(nextJobMarker->node.mln_Pred));
}

void AppendJob(struct Job* job) {
    IExec->AddTail(&JobList, AsNode(job));
}

void MoveMarkerToHead() {
    IExec->Remove(AsNode(nextJobMarker));
    IExec->AddHead(&JobList, AsNode(nextJobMarker));
}

void UnlinkJob(struct Job* job) {
    MoveSelectionOff(job, EntryPosition(job));
    IExec->Remove(AsNode(job));
}

void SwapWithNext(struct Job* job) {
    Job* next = NextJob(job);
    if (!next) return;
    IExec->Remove(AsNode(job));
    IExec->Insert(&JobList, AsNode(job), AsNode(next));
}
