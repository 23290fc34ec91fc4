// The job list and its next-job marker; see job.h.
#include "jobs/job.h"

#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "jobs/selection.h"

// Keeps the queue as an Exec list whose nodes sit at the start of the jobs themselves, so one
// pointer serves as both. InitJobList and then CreateMarker must run before InsertNewJob or
// MoveMarkerToHead, which use the marker unchecked. Positions are not stored: each is counted by a
// walk over FirstJob and NextJob.
struct List JobList;
struct Job* nextJobMarker = nullptr;

namespace {

// The jobs of JobList by file name: a queue of thousands of jobs is asked
// for a name at every notice of the spool server and at every number a
// new name tries. Each bucket chains its jobs through `sameHash`, in no
// particular order. Only the main task changes JobList, so these too.
constexpr ULONG kBuckets = 4096;
Job* buckets[kBuckets];
LONG entryCount = 0;  // entries of JobList, the marker among them

Node* AsNode(Job* job) {
    return reinterpret_cast<Node*>(&job->node);
}

// Equal for names that SameSpoolName calls the same.
Job** BucketOf(CONST_STRPTR name) {
    ULONG hash = 2166136261u;
    for (; *name; ++name) hash = (hash ^ IUtility->ToUpper(static_cast<UBYTE>(*name))) * 16777619u;
    return &buckets[hash % kBuckets];
}

void Index(Job* job) {
    if (job->fileName[0] == '\0') return;  // the marker
    Job** bucket = BucketOf(job->fileName);
    job->sameHash = *bucket;
    *bucket = job;
}

// FALSE when `job` was not indexed (not in JobList, or the marker).
bool Unindex(Job* job) {
    if (job->fileName[0] == '\0') return false;
    for (Job** link = BucketOf(job->fileName); *link; link = &(*link)->sameHash) {
        if (*link == job) {
            *link = job->sameHash;
            job->sameHash = nullptr;
            return true;
        }
    }
    return false;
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
    std::memset(buckets, 0, sizeof buckets);
    entryCount = 0;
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
    ++entryCount;
    nextJobMarker = marker;
    return marker;
}

struct Job* FirstJob() {
    Node* head = JobList.lh_Head;
    // A list never initialised has a null lh_Head; in an empty one the head is the tail sentinel,
    // whose ln_Succ is null.
    return head && head->ln_Succ ? reinterpret_cast<Job*>(head) : nullptr;
}

struct Job* NextJob(struct Job* job) {
    Node* next = reinterpret_cast<Node*>(job->node.mln_Succ);
    if (!next || !next->ln_Succ) return nullptr;
    return reinterpret_cast<Job*>(next);
}

LONG EntryCount() {
    return entryCount;
}

LONG EntryPosition(const struct Job* job) {
    LONG position = 0;
    for (Job* entry = FirstJob(); entry && entry != job; entry = NextJob(entry)) ++position;
    return position;
}

struct Job* FindJob(CONST_STRPTR name) {
    if (!name || name[0] == '\0') return nullptr;
    Job* found = nullptr;
    for (Job* job = *BucketOf(name); job; job = job->sameHash) {
        if (!SameSpoolName(job->fileName, name)) continue;
        // Names equal but for case are rare; the list decides which is first.
        if (found && EntryPosition(found) < EntryPosition(job)) continue;
        found = job;
    }
    return found;
}

void SetJobFileName(struct Job* job, CONST_STRPTR name) {
    bool listed = Unindex(job);
    std::strncpy(job->fileName, name, sizeof job->fileName - 1);
    job->fileName[sizeof job->fileName - 1] = '\0';
    if (listed) Index(job);
}

void InsertNewJob(struct Job* job) {
    IExec->Insert(&JobList, AsNode(job), reinterpret_cast<Node*>(nextJobMarker->node.mln_Pred));
    Index(job);
    ++entryCount;
}

void AppendJob(struct Job* job) {
    IExec->AddTail(&JobList, AsNode(job));
    Index(job);
    ++entryCount;
}

void MoveMarkerToHead() {
    IExec->Remove(AsNode(nextJobMarker));
    IExec->AddHead(&JobList, AsNode(nextJobMarker));
}

void UnlinkJob(struct Job* job) {
    MoveSelectionOff(job, EntryPosition(job));
    IExec->Remove(AsNode(job));
    Unindex(job);
    --entryCount;
}

void SwapWithNext(struct Job* job) {
    Job* next = NextJob(job);
    if (!next) return;
    IExec->Remove(AsNode(job));
    IExec->Insert(&JobList, AsNode(job), AsNode(next));
}
