// The IPP printer's jobs: what each client handed in, and what became of
// it in Spoolsteward's queue. The queue is the program's alone; this
// table only remembers which spool file each IPP job became and reads
// its state from the program's command port ("jobs" and "journal",
// docs/command-port.md), so that what a client is told is what the
// window shows.
//
// Design notes: an IPP job's states, and what moves each on.
// - pending, incoming: created (Create-Job, or Print-Job while its
//   document arrives); Send-Document or the data's end stores it
//   (JobStored), a failure aborts it (EndJob).
// - pending, handed over: the stored document waits to reach
//   printer.device (ipp_handover.h). Its end there gives the spool file
//   (AdoptSpooledJob), or aborts the job with the reason the machine gave.
// - in the queue: RefreshJobs reads the listing, then the journal: pending
//   while the job waits in the queue (also paused, held or scheduled),
//   processing while it prints; its copies and its name as the window
//   shows them. The journal keeps its latest events alone: when more
//   came since the last refresh than it keeps (a gap), a job found by
//   its stable number under another name was renamed, and one no longer
//   listed has left the queue, printed or removed (the lost events would
//   have told which).
// - ended: completed once its last copy printed, aborted when its
//   spooling failed, canceled when it was removed in the window or by
//   Cancel-Job. An ended job changes no more; the table keeps the last
//   kEndedJobsKept ended ones for Get-Jobs.
// The table is kept in the root as it changes (ipp_job_store.h), and read
// back at the start: a job whose end the journal of the machine before
// could have told is reconciled with the listing as after a gap.
#pragma once

#include <cups/ipp.h>

#include <string>
#include <vector>

#include "host/document_format.h"
#include "platform/types.h"

namespace ipp {

inline constexpr size_t kEndedJobsKept = 100;
// Jobs not ended beyond this are refused (server-error-busy).
inline constexpr size_t kMaxOpenJobs = 500;

struct IppJob {
    int id = 0;
    std::string name;    // job-name, UTF-8: as the client gave it, or as renamed in the window
    std::string user;    // requesting-user-name
    std::string format;  // document-format
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    std::string reason;     // job-state-reasons
    std::string message;    // job-state-message
    std::string spoolFile;  // the job's spool file in the queue, once it has one
    ULONG queueId = 0;      // its stable number in the queue (`jobs long`), once listed
    bool stored = false;    // its document is whole
    bool cancelWanted = false;
    bool renamed = false;           // renamed in the window since
    bool awaitingDocument = false;  // made by Create-Job, its Send-Document not yet come
    bool ready = false;             // waits in the queue, active above the marker: it prints once the printer is free
    int requestedCopies = 0;        // the copies the client asked for; 0: none asked
    bridge::PageRanges pages;       // the pages the client asked for; empty: all
    int copies = 1;
    UQUAD bytes = 0;
    UQUAD createdAt = 0, processingAt = 0, endedAt = 0;  // seconds of the platform clock; 0: not yet
};

// Seconds since the IPP input started, at least 1 (printer-up-time).
ULONG PrinterUpTime();
// The printer-up-time of a moment of the platform clock, in seconds: 0
// or less for one before the IPP input started (a job of before a restart).
LONG UpTimeAt(UQUAD seconds);
// Empties the table and reads back the one kept in the root
// (ipp_job_store.h): jobs that ended, and those in Spoolsteward's queue,
// which the next refresh finds there or ends. A job that was not in the
// queue yet was lost with the machine: it is aborted.
void ResetJobTable();

// A new pending job; 0 when kMaxOpenJobs are open.
int CreateJob(const std::string& name, const std::string& user, int copies);
// A copy of the job, FALSE when there is none of that id.
bool FindJob(int id, IppJob* job);
// Copies of every job, oldest first.
std::vector<IppJob> AllJobs();

// Create-Job made the job: it waits for its document, at most
// kDocumentWaitSeconds (multiple-operation-time-out).
inline constexpr ULONG kDocumentWaitSeconds = 300;
void AwaitDocument(int id, int requestedCopies, const bridge::PageRanges& pages);
// Send-Document came: FALSE when the job waits for no document.
bool TakeDocument(int id);
// Aborts the jobs whose document did not come in time.
void AbortStaleJobs();

void SetJobFormat(int id, const std::string& format, UQUAD bytes);
void JobStored(int id);
// Ends the job in `state` with `reason` and `message`, unless it ended.
void EndJob(int id, ipp_jstate_t state, const char* reason, const std::string& message);
// Marks a cancel as the client's; FALSE when the job has ended.
bool WantCancel(int id);

// Sends `line` to the program's command port: TRUE when it was carried
// out, *answer its reply or its refusal. From a machine task.
bool AskQueue(const std::string& line, std::string* answer);

// The next-job marker's copies (those every new job gets) and its
// position in the listing; FALSE when the program does not answer.
bool MarkerCopies(int* copies, int* position);

// Reads the journal and the listing from the program and brings every
// job in the queue up to date. From a machine task.
void RefreshJobs();

// The journal's latest event number; FALSE when the program does not
// answer. From a machine task.
bool LatestJournalEvent(ULONG* sequence);

enum class Adoption { Adopted, NoneSpooled, NoAnswer };

// The job reached the queue as one of the files spooled since journal
// event `sequence`: the one named after `name` (the job's name in the
// machine), else the latest; the job is tracked under it from now on.
// NoneSpooled when no file was spooled since. What became of the file
// since, it learns also where a refresh read it first. From a machine task.
Adoption AdoptSpooledJob(int id, ULONG sequence, const std::string& name);

// The listing's count of jobs in the queue, and whether one prints.
void QueueSummary(int* jobs, bool* printing);

}  // namespace ipp
