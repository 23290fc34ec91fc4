// The IPP printer's job table (ipp_jobs.h).
#include "host/ipp_jobs.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "dos/dos_calls.h"
#include "host/bridge_port.h"
#include "host/ipp_job_store.h"
#include "host/protocol/bridge_protocol.h"
#include "host/protocol/queue_listing.h"
#include "machine/clock.h"
#include "utility/host_text.h"

namespace ipp {

namespace {

// The program's public port and the commands read here
// (docs/command-port.md); the platform knows the program by these alone.
const char* const programPort = "SPOOLSTEWARD";

enum JournalField { kSequence, kKind, kFile, kNewFile, kError, kJournalFields };

struct JournalEntry {
    ULONG sequence = 0;
    std::string kind, file, newFile;
    LONG error = 0;
};

// Guards everything below; never held while the program is asked.
std::mutex tableMutex;
std::deque<IppJob> jobs;  // oldest first
int lastId = 0;
ULONG journalSeen = 0;  // the journal's events up to this are applied
bool journalKnown = false;
// The latest events a refresh applied, as many as the program's journal
// keeps: a job adopted after them may have missed its own among them.
std::deque<JournalEntry> applied;
const size_t appliedKept = 512;
UQUAD startMicros = 0;
int queuedJobs = 0;
bool queuePrinting = false;
bool tableChanged = false;  // since the table was last kept
bool restored = false;      // jobs read back wait to be found in the listing

UQUAD NowSeconds() {
    return host::ClockMicros() / 1000000;
}

// Keeps the table in the root when it changed; tableMutex held.
void Keep() {
    if (!tableChanged) return;
    tableChanged = false;
    StoreJobs(std::vector<IppJob>(jobs.begin(), jobs.end()), JobStorePath());
}

bool Ended(const IppJob& job) {
    return job.state >= IPP_JSTATE_CANCELED;
}

IppJob* Find(int id) {
    for (IppJob& job : jobs) {
        if (job.id == id) return &job;
    }
    return nullptr;
}

bool SameFile(const std::string& a, const std::string& b) {
    return !a.empty() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Drops the oldest ended jobs beyond those kept; tableMutex held.
void Prune() {
    size_t ended = std::count_if(jobs.begin(), jobs.end(), Ended);
    for (auto job = jobs.begin(); ended > kEndedJobsKept && job != jobs.end();) {
        if (Ended(*job)) {
            job = jobs.erase(job);
            --ended;
        } else {
            ++job;
        }
    }
}

void End(IppJob* job, ipp_jstate_t state, const char* reason, const std::string& message) {
    if (Ended(*job)) return;
    job->state = state;
    job->reason = reason;
    job->message = message;
    job->endedAt = NowSeconds();
    tableChanged = true;
}

std::string FaultText(LONG error) {
    char text[128] = "";
    if (error == 0) return "";
    dos::calls::Fault(nullptr, error, nullptr, text, sizeof text);
    return std::string(": ") + text;
}

// One event of the journal for the job it concerns; tableMutex held.
void Apply(IppJob* job, const JournalEntry& event) {
    if (!SameFile(job->spoolFile, event.file) || Ended(*job)) return;
    if (event.kind == "renamed") {
        job->spoolFile = event.newFile;
        job->renamed = true;
        tableChanged = true;
    } else if (event.kind == "printed") {
        End(job, IPP_JSTATE_COMPLETED, "job-completed-successfully", "printed");
    } else if (event.kind == "failed") {
        End(job, IPP_JSTATE_ABORTED, "aborted-by-system",
            "the job could not be kept in Spoolsteward's queue" + FaultText(event.error));
    } else if (event.kind == "removed") {
        if (job->cancelWanted)
            End(job, IPP_JSTATE_CANCELED, "job-canceled-by-user", "canceled by " + job->user);
        else
            End(job, IPP_JSTATE_CANCELED, "job-canceled-at-device", "removed from Spoolsteward's queue");
    }
}

// The reply's lines of `fields` tab-separated fields, each split.
std::vector<std::vector<std::string>> Lines(const std::string& reply, size_t fields) {
    std::vector<std::vector<std::string>> lines;
    for (size_t start = 0; start < reply.size();) {
        size_t end = reply.find('\n', start);
        std::vector<std::string> f = bridge::SplitFields(reply.substr(start, end - start));
        start = end == std::string::npos ? reply.size() : end + 1;
        if (f.size() == fields) lines.push_back(f);
    }
    return lines;
}

std::vector<JournalEntry> ParseJournal(const std::string& reply) {
    std::vector<JournalEntry> events;
    for (const std::vector<std::string>& f : Lines(reply, kJournalFields)) {
        JournalEntry event;
        event.sequence = static_cast<ULONG>(strtoul(f[kSequence].c_str(), nullptr, 10));
        event.kind = f[kKind];
        event.file = f[kFile];
        event.newFile = f[kNewFile];
        event.error = static_cast<LONG>(strtol(f[kError].c_str(), nullptr, 10));
        events.push_back(event);
    }
    return events;
}

bool AskJournal(ULONG after, std::vector<JournalEntry>* events) {
    std::string reply, error;
    if (!bridge::AskPublicPort(programPort, "journal " + std::to_string(after), reply, error)) return false;
    *events = ParseJournal(reply);
    return true;
}

bool StateHas(const std::string& state, const char* word) {
    return (" " + state + " ").find(std::string(" ") + word + " ") != std::string::npos;
}

// The job a line of the listing shows: by its file, or after a gap of
// the journal, which may have lost its renames, by its stable number
// (which a new job may get once the job has left, so only then). NULL
// for none.
IppJob* Listed(const std::vector<std::string>& f, bool gap) {
    ULONG id = static_cast<ULONG>(strtoul(f[bridge::kId].c_str(), nullptr, 10));
    for (IppJob& job : jobs) {
        if (Ended(job) || job.spoolFile.empty()) continue;
        if (SameFile(job.spoolFile, f[bridge::kFile]) || (gap && id != 0 && job.queueId == id)) return &job;
    }
    return nullptr;
}

// The queue's listing (`jobs long`) for every job in it; the jobs it
// shows in *listed. tableMutex held.
void ApplyListing(const std::string& listing, bool gap, std::vector<int>* listed) {
    bool belowMarker = false;
    queuedJobs = 0;
    queuePrinting = false;
    for (const std::vector<std::string>& f : Lines(listing, bridge::kLongQueueFields)) {
        if (StateHas(f[bridge::kState], "marker")) {
            belowMarker = true;
            continue;
        }
        ++queuedJobs;
        bool printing = StateHas(f[bridge::kState], "printing");
        bool paused = StateHas(f[bridge::kState], "paused");
        queuePrinting = queuePrinting || printing;
        IppJob* job = Listed(f, gap);
        if (!job) continue;
        listed->push_back(job->id);
        ULONG id = static_cast<ULONG>(strtoul(f[bridge::kId].c_str(), nullptr, 10));
        if (job->queueId != id || !SameFile(job->spoolFile, f[bridge::kFile])) tableChanged = true;
        job->queueId = id;
        if (!SameFile(job->spoolFile, f[bridge::kFile])) {
            job->spoolFile = f[bridge::kFile];  // renamed in a gap of the journal
            job->renamed = true;
        }
        job->copies = std::max(1, atoi(f[bridge::kCopies].c_str()));
        if (printing) {
            job->state = IPP_JSTATE_PROCESSING;
            job->reason = "job-printing";
            job->message = "printing";
            if (!job->processingAt) job->processingAt = NowSeconds();
        } else {
            job->state = IPP_JSTATE_PENDING;
            job->reason = "job-queued";
            job->message = belowMarker ? "held below the next-job marker in Spoolsteward's queue"
                           : paused    ? "paused in Spoolsteward's queue"
                                       : "waiting in Spoolsteward's queue";
        }
        job->ready = !printing && !belowMarker && !paused;
        // A name the window gave shows as the window shows it.
        if (job->renamed) job->name = utility::HostText(f[bridge::kName]);
    }
}

// After a gap of the journal: a job in the queue that the listing no
// longer shows has left it, and what became of it is lost with the
// events. It ends, saying so; tableMutex held.
void EndUnlisted(const std::vector<int>& listed) {
    for (IppJob& job : jobs) {
        if (Ended(job) || job.spoolFile.empty() || std::count(listed.begin(), listed.end(), job.id)) continue;
        if (job.cancelWanted)
            End(&job, IPP_JSTATE_CANCELED, "job-canceled-by-user", "canceled by " + job.user);
        else
            End(&job, IPP_JSTATE_COMPLETED, "job-completed-with-warnings",
                "it left Spoolsteward's queue, printed or removed: the queue's journal no longer tells which");
    }
}

}  // namespace

ULONG PrinterUpTime() {
    return static_cast<ULONG>(std::max<LONG>(1, UpTimeAt(NowSeconds())));
}

LONG UpTimeAt(UQUAD seconds) {
    return static_cast<LONG>(static_cast<QUAD>(seconds) - static_cast<QUAD>(startMicros / 1000000) + 1);
}

void ResetJobTable() {
    std::lock_guard<std::mutex> guard(tableMutex);
    jobs.clear();
    journalKnown = false;
    journalSeen = 0;
    applied.clear();
    startMicros = host::ClockMicros();
    queuedJobs = 0;
    queuePrinting = false;
    restored = false;
    for (IppJob& job : ReadStoredJobs(JobStorePath())) {
        lastId = std::max(lastId, job.id);
        if (!Ended(job) && job.spoolFile.empty()) {
            End(&job, IPP_JSTATE_ABORTED, "aborted-by-system",
                "the machine stopped before the job was in Spoolsteward's queue");
        } else if (!Ended(job)) {
            job.state = IPP_JSTATE_PENDING;
            job.reason = "job-queued";
            job.message = "waiting in Spoolsteward's queue";
            restored = true;
        }
        jobs.push_back(job);
    }
    Prune();
    Keep();
}

int CreateJob(const std::string& name, const std::string& user, int copies) {
    std::lock_guard<std::mutex> guard(tableMutex);
    if (static_cast<size_t>(std::count_if(jobs.begin(), jobs.end(), [](const IppJob& j) { return !Ended(j); })) >=
        kMaxOpenJobs)
        return 0;
    IppJob job;
    job.id = ++lastId;
    job.name = name;
    job.user = user;
    job.copies = copies;
    job.reason = "job-incoming";
    job.message = "the document is arriving";
    job.createdAt = NowSeconds();
    jobs.push_back(job);
    Prune();
    tableChanged = true;
    Keep();
    return job.id;
}

bool FindJob(int id, IppJob* copy) {
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (job) *copy = *job;
    return job != nullptr;
}

std::vector<IppJob> AllJobs() {
    std::lock_guard<std::mutex> guard(tableMutex);
    return std::vector<IppJob>(jobs.begin(), jobs.end());
}

void AwaitDocument(int id, int requestedCopies, const bridge::PageRanges& pages) {
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (!job) return;
    job->awaitingDocument = true;
    job->requestedCopies = requestedCopies;
    job->pages = pages;
    job->reason = "job-incoming";
    job->message = "waiting for its document";
}

bool TakeDocument(int id) {
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (!job || !job->awaitingDocument || Ended(*job)) return false;
    job->awaitingDocument = false;
    job->message = "the document is arriving";
    return true;
}

void AbortStaleJobs() {
    std::lock_guard<std::mutex> guard(tableMutex);
    UQUAD now = NowSeconds();
    for (IppJob& job : jobs) {
        if (job.awaitingDocument && now - job.createdAt > kDocumentWaitSeconds) {
            job.awaitingDocument = false;
            End(&job, IPP_JSTATE_ABORTED, "aborted-by-system",
                "no document came within " + std::to_string(kDocumentWaitSeconds) + " seconds");
        }
    }
    Keep();
}

void SetJobFormat(int id, const std::string& format, UQUAD bytes) {
    std::lock_guard<std::mutex> guard(tableMutex);
    if (IppJob* job = Find(id)) {
        job->format = format;
        job->bytes = bytes;
    }
}

void JobStored(int id) {
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (!job || Ended(*job)) return;
    job->stored = true;
    job->reason = "job-queued";
    job->message = "on its way into Spoolsteward's queue";
}

void EndJob(int id, ipp_jstate_t state, const char* reason, const std::string& message) {
    std::lock_guard<std::mutex> guard(tableMutex);
    if (IppJob* job = Find(id)) End(job, state, reason, message);
    Prune();
    Keep();
}

bool WantCancel(int id) {
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (!job || Ended(*job)) return false;
    job->cancelWanted = true;
    return true;
}

bool AskQueue(const std::string& line, std::string* answer) {
    std::string reply, error;
    bool done = bridge::AskPublicPort(programPort, line, reply, error);
    *answer = done ? reply : error;
    return done;
}

bool MarkerCopies(int* copies, int* position) {
    std::string listing, error;
    if (!bridge::AskPublicPort(programPort, "jobs", listing, error)) return false;
    for (const std::vector<std::string>& f : Lines(listing, bridge::kQueueFields)) {
        if (StateHas(f[bridge::kState], "marker")) {
            *copies = atoi(f[bridge::kCopies].c_str());
            *position = atoi(f[bridge::kPosition].c_str());
            return *copies > 0 && *position > 0;
        }
    }
    return false;
}

void RefreshJobs() {
    ULONG after;
    bool known;
    {
        std::lock_guard<std::mutex> guard(tableMutex);
        known = journalKnown;
        after = journalKnown ? journalSeen : 0;
    }
    // The listing first: a job gone from it has its end in the journal
    // read after, unless the journal lost it. After such a gap the listing
    // is read again, so that it is newer than every event lost: a job it
    // does not show has left the queue.
    std::vector<JournalEntry> events;
    std::string listing, error;
    if (!bridge::AskPublicPort(programPort, "jobs long", listing, error) || !AskJournal(after, &events)) return;
    bool journalGap = known && !events.empty() && events.front().sequence > after + 1;
    if (journalGap && !bridge::AskPublicPort(programPort, "jobs long", listing, error)) return;
    std::lock_guard<std::mutex> guard(tableMutex);
    // The jobs read back at the start are found in the listing as after a
    // gap: the journal of the machine before is gone.
    bool gap = restored || journalGap;
    restored = false;
    for (const JournalEntry& event : events) {
        if (journalKnown && event.sequence <= journalSeen) continue;  // another refresh applied it
        for (IppJob& job : jobs) Apply(&job, event);
        journalSeen = std::max(journalSeen, event.sequence);
        applied.push_back(event);
        if (applied.size() > appliedKept) applied.pop_front();
    }
    journalKnown = true;
    std::vector<int> listed;
    ApplyListing(listing, gap, &listed);
    if (gap) EndUnlisted(listed);
    Prune();
    Keep();
}

bool LatestJournalEvent(ULONG* sequence) {
    std::string reply, error;
    if (!bridge::AskPublicPort(programPort, "journal", reply, error)) return false;
    *sequence = static_cast<ULONG>(strtoul(reply.c_str(), nullptr, 10));
    return true;
}

Adoption AdoptSpooledJob(int id, ULONG sequence, const std::string& name) {
    std::vector<JournalEntry> events;
    if (!AskJournal(sequence, &events)) return Adoption::NoAnswer;
    // The job passed printer.device alone, so the spool file it made is
    // among the files spooled since; the one named after it is taken, the
    // latest spooled else (the machine may have made the name its own).
    size_t none = events.size(), named = none, latest = none;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != "spooled") continue;
        const std::string& file = events[i].file;
        size_t digits = file.find_first_not_of("0123456789", 2);
        std::string shown = digits == std::string::npos ? "" : file.substr(digits);
        if (!shown.empty() && name.compare(0, shown.size(), shown) == 0) named = i;
        latest = i;
    }
    size_t found = named != none ? named : latest;
    if (found == none) return Adoption::NoneSpooled;
    std::lock_guard<std::mutex> guard(tableMutex);
    IppJob* job = Find(id);
    if (!job || Ended(*job)) return Adoption::Adopted;
    job->spoolFile = events[found].file;
    job->message = "waiting in Spoolsteward's queue";
    tableChanged = true;
    // What became of it since may have been read already by a refresh
    // that did not know its file yet: the events read here, then those a
    // refresh applied after them.
    for (size_t i = found + 1; i < events.size(); ++i) Apply(job, events[i]);
    for (const JournalEntry& event : applied) {
        if (event.sequence > events.back().sequence) Apply(job, event);
    }
    Keep();
    return Adoption::Adopted;
}

void QueueSummary(int* count, bool* printing) {
    std::lock_guard<std::mutex> guard(tableMutex);
    *count = queuedJobs;
    *printing = queuePrinting;
}

}  // namespace ipp
