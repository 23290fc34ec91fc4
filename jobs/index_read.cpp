// Reading the index at start-up: ReadIndex.
//
// The index is used only when it is at least as new as the spool drawer,
// is whole and holds only lines the writer writes. Whole means: it starts
// with the header line and its last line ends with a newline. A file cut
// short (a lost write after a power failure, a full disk) or emptied would
// otherwise show a queue without the jobs it lost, and the next save would
// make that the truth; the scan of the spool files loses nothing instead.
//
// A job line that does not fit the template, or lacks one of the number
// keywords that the writer always writes (SIZE, PRINTCOUNT, UNIT, DAYS,
// MIN, TICK), was not written by the program, and may stand for a spool
// file: skipped, it would hide that file, and the halves of a name broken
// across two lines would make a job of a file that does not exist. Such
// an index is not used either. Guessed values would be wrong too (a size
// of 0 means "still being spooled").
//
// So is a name that no spool file of the drawer can have (IsSpoolFileName):
// a path such as "/home/x/file" or "../file" would make Remove delete a
// file outside the drawer.
//
// A print count outside 1..MAX_PRINT_COUNT is read as the marker's, as the
// comment reader does (PrintCountOr).
#include <cstring>
#include <initializer_list>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "core/settings.h"
#include "jobs/drawer_scan.h"
#include "jobs/index_file.h"
#include "jobs/job.h"
#include "jobs/job_dates.h"

namespace {

enum IndexArg {
    ARG_NAME,
    ARG_SIZE,
    ARG_PRINTCOUNT,
    ARG_UNIT,
    ARG_LOCKED,
    ARG_INCOMPLETE,
    ARG_DAYS,
    ARG_MIN,
    ARG_TICK,
    ARG_COUNT
};

constexpr LONG lineBufferSize = 256;

LONG Number(const intptr_t* values, int slot) {
    return *reinterpret_cast<const LONG*>(values[slot]);
}

// Reads one job line: FALSE when it is not a line the writer writes.
// `*job` is the line's job, or NULL when memory is short (the line is
// then skipped, as a scan would skip its file).
bool ReadJobLine(struct RDArgs* args, STRPTR line, Job** job) {
    *job = nullptr;
    args->RDA_Source.CS_Buffer = line;
    args->RDA_Source.CS_Length = static_cast<LONG>(std::strlen(line));
    args->RDA_Source.CS_CurChr = 0;
    args->RDA_Flags |= RDAF_NOPROMPT;
    intptr_t values[ARG_COUNT] = {};
    if (!IDOS->ReadArgs(INDEX_LINE_TEMPLATE, values, args)) return false;
    auto name = reinterpret_cast<CONST_STRPTR>(values[ARG_NAME]);
    bool complete = name && IsSpoolFileName(name);
    for (int slot : {ARG_SIZE, ARG_PRINTCOUNT, ARG_UNIT, ARG_DAYS, ARG_MIN, ARG_TICK}) {
        complete = complete && values[slot] != 0;
    }
    if (complete) {
        auto printCount = static_cast<UWORD>(
            PrintCountOr(reinterpret_cast<const LONG*>(values[ARG_PRINTCOUNT]), nextJobMarker->printCount));
        *job = NewJob(name, printCount, 0);
    }
    if (Job* read = *job) {
        read->size = static_cast<ULONG>(Number(values, ARG_SIZE));
        read->unit = static_cast<UWORD>(Number(values, ARG_UNIT));
        read->locked = values[ARG_LOCKED] ? 1 : 0;
        read->incomplete = values[ARG_INCOMPLETE] ? 1 : 0;
        DateStamp created = {Number(values, ARG_DAYS), Number(values, ARG_MIN), Number(values, ARG_TICK)};
        SetJobDate(read, &created);
    }
    IDOS->FreeArgs(args);
    return complete;
}

void FreeJobs(struct List* jobs) {
    while (Node* node = IExec->RemHead(jobs)) FreeMemory(node);
}

// Reads the lines of an open, current index into `jobs`; FALSE when the
// file is not whole or holds a line the writer does not write.
bool ReadLines(BPTR file, struct RDArgs* args, struct List* jobs) {
    char line[lineBufferSize];
    if (!IDOS->FGets(file, line, sizeof(line)) || std::strcmp(line, INDEX_HEADER) != 0) return false;
    bool whole = true;
    while (IDOS->FGets(file, line, sizeof(line))) {
        size_t length = std::strlen(line);
        whole = length > 0 && line[length - 1] == '\n';
        Job* job;
        if (!ReadJobLine(args, line, &job)) return false;
        if (job) IExec->AddTail(jobs, reinterpret_cast<Node*>(&job->node));
    }
    return whole;
}

// The index is newer than (or as new as) the spool drawer, which is the
// current directory.
bool IndexCurrent(BPTR file, struct FileInfoBlock* info) {
    BPTR drawer = reinterpret_cast<Process*>(IExec->FindTask(nullptr))->pr_CurrentDir;
    if (!IDOS->Examine(drawer, info)) return false;
    DateStamp drawerDate = info->fib_Date;
    if (!IDOS->ExamineFH(file, info)) return false;
    return IDOS->CompareDates(&drawerDate, &info->fib_Date) >= 0;
}

// TRUE when the queue came from the index (or must stay empty because
// memory is short); FALSE when the drawer must be scanned.
bool RestoreFromIndex() {
    auto* info = static_cast<FileInfoBlock*>(IDOS->AllocDosObject(DOS_FIB, nullptr));
    if (!info) return false;
    bool restored = false;
    BPTR file = IDOS->Open(INDEX_FILE_NAME, MODE_OLDFILE);
    if (file && IndexCurrent(file, info)) {
        auto* args = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
        restored = true;
        if (args) {
            List jobs;
            IExec->NewList(&jobs);
            restored = ReadLines(file, args, &jobs);
            if (restored) {
                while (Node* node = IExec->RemHead(&jobs)) AppendJob(reinterpret_cast<Job*>(node));
            }
            FreeJobs(&jobs);
            IDOS->FreeDosObject(DOS_RDARGS, args);
        }
    }
    if (file) IDOS->Close(file);
    IDOS->FreeDosObject(DOS_FIB, info);
    return restored;
}

}  // namespace

// The dates of drawer and index tell only to 1/50 s, and a spool file the
// server makes while the index is written is no job of that index yet: the
// files the index does not name are taken as the scan takes them.
void ReadIndex() {
    if (RestoreFromIndex()) {
        if (AddUnlistedSpoolFiles()) SaveIndex();
        return;
    }
    ScanSpoolDrawer();
    SaveIndex();
}
