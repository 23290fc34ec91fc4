// The IPP printer's operations (ipp_operations.h): the queries, Cancel-Job
// and the dispatch.
#include "host/ipp_operations.h"

#include <cstdio>
#include <cstring>

#include "host/ipp_jobs.h"
#include "host/ipp_operation_support.h"
#include "host/ipp_print_operations.h"
#include "host/ipp_printer.h"
#include "host/ipp_request.h"
#include "host/port_listener.h"
#include "prefs/printer_prefs.h"

namespace ipp {

namespace {

bool Ended(const IppJob& job) {
    // Relies on the order of the IPP job states: pending, held, processing and stopped are 3 to 6,
    // while canceled, aborted and completed are 7 to 9.
    return job.state >= IPP_JSTATE_CANCELED;
}

bool Listed(ipp_attribute_t* ids, int id) {
    for (int i = 0; i < ippGetCount(ids); ++i) {
        if (ippGetInteger(ids, i) == id) return true;
    }
    return false;
}

void GetPrinterAttributes(IppCall* call) {
    if (!AddressesPrinter(call)) return;
    bool bad = false;
    std::set<std::string> requested = RequestedAttributes(call, "all", &bad);
    // Looked up for its syntax alone: a malformed document-format is refused, but a proper one
    // does not change the answer.
    OperationAttribute(call, "document-format", IPP_TAG_MIMETYPE, &bad);
    if (bad) return;
    // Brings the job table up to date before the facts about the queue are gathered.
    RefreshJobs();
    PrinterFacts facts;
    facts.port = call->port;
    prefs::ReadPrinterPrefs(&facts.preferences);
    QueueSummary(&facts.queuedJobs, &facts.printing);
    ipp_t* attributes = PrinterAttributes(facts);
    for (ipp_attribute_t* a = ippFirstAttribute(attributes); a; a = ippNextAttribute(attributes)) {
        const char* name = ippGetName(a);
        // Membership in the job-template group is judged by the name alone, so copies-default or
        // media-ready would count. strstr needs a name, so the set from PrinterAttributes must
        // hold no nameless separator.
        bool inTemplate = strstr(name, "-default") || strstr(name, "-supported") || strstr(name, "-ready") ||
                          !strcmp(name, "media-col-database");
        if (Wanted(requested, name, "printer-description") || (inTemplate && requested.count("job-template")) ||
            (!strcmp(name, "media-col-database") && requested.count("media-col-database")))
            ippCopyAttribute(call->response, a, 0);
    }
    // The answer got full copies of the attributes, so their source can be freed here.
    ippDelete(attributes);
}

void GetJobAttributes(IppCall* call) {
    int id = TargetJobId(call);
    if (!id) return;
    bool bad = false;
    std::set<std::string> requested = RequestedAttributes(call, "all", &bad);
    if (bad) return;
    // TargetJobId saw the table as it was before this refresh, so the job is looked up again to
    // report its present state.
    RefreshJobs();
    IppJob job;
    if (FindJob(id, &job)) AddJobAttributes(call, job, requested);
}

void GetJobs(IppCall* call) {
    if (!AddressesPrinter(call)) return;
    bool bad = false;
    std::set<std::string> requested = RequestedAttributes(call, "job-id,job-uri", &bad);
    ipp_attribute_t* which = OperationAttribute(call, "which-jobs", IPP_TAG_KEYWORD, &bad);
    ipp_attribute_t* mine = OperationAttribute(call, "my-jobs", IPP_TAG_BOOLEAN, &bad);
    ipp_attribute_t* limit = OperationAttribute(call, "limit", IPP_TAG_INTEGER, &bad);
    ipp_attribute_t* ids = OperationAttribute(call, "job-ids", IPP_TAG_INTEGER, &bad);
    std::string user = RequestingUser(call, &bad);
    // One test covers all the lookups above, since none of them clears the flag.
    if (bad) return;
    std::string kind = which ? ippGetString(which, 0, nullptr) : "not-completed";
    if (kind != "completed" && kind != "not-completed" && kind != "all") {
        // The status message goes in before the unsupported attribute, so that the operation group
        // stays ahead of the unsupported group in the answer.
        Answer(call, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "which-jobs is completed, not-completed or all here");
        ippAddString(call->response, IPP_TAG_UNSUPPORTED_GROUP, IPP_TAG_KEYWORD, "which-jobs", nullptr, kind.c_str());
        return;
    }
    RefreshJobs();
    // A limit that is absent, zero or negative becomes 1 << 30, in effect none.
    int left = limit && ippGetInteger(limit, 0) > 0 ? ippGetInteger(limit, 0) : 1 << 30;
    std::vector<IppJob> jobs = AllJobs();
    bool first = true;
    // AllJobs gives the oldest first, hence the reverse walk. Only listed jobs use up the limit:
    // with limit 2, which-jobs not-completed and jobs 2 to 5 of which 5 has ended, the answer
    // holds 4 and 3.
    for (auto job = jobs.rbegin(); job != jobs.rend() && left > 0; ++job) {  // newest first
        if (kind == "completed" && !Ended(*job)) continue;
        if (kind == "not-completed" && Ended(*job)) continue;
        // A my-jobs of false filters nothing, just like an absent one.
        if (mine && ippGetBoolean(mine, 0) && job->user != user) continue;
        if (ids && !Listed(ids, job->id)) continue;
        // The separator starts a new job group; without it the attributes of two jobs would run
        // together as one.
        if (!first) ippAddSeparator(call->response);
        first = false;
        AddJobAttributes(call, *job, requested);
        --left;
    }
}

// Cancels a job that has not ended: at once while it has no document,
// through the hand-over while it is on its way to the queue, and by its
// removal from the queue once there. The program's refusal, or empty.
std::string Cancel(const IppJob& job) {
    // Marked before the cases part, because for a stored job without a spool file the mark is all
    // that is done here.
    WantCancel(job.id);
    if (!job.stored) {
        EndJob(job.id, IPP_JSTATE_CANCELED, "job-canceled-by-user", "canceled by " + job.user);
        return "";
    }
    if (job.spoolFile.empty()) return "";  // the hand-over removes it once it is in the queue
    std::string answer;
    // The job is not ended here. The caller's refresh afterwards learns from the program that it
    // has left the queue.
    if (!AskQueue("job \"" + job.spoolFile + "\" remove", &answer)) return "Spoolsteward keeps the job: " + answer;
    return "";
}

// Only the job's own user may cancel it. Note: who that is, the client
// says; the loopback port checks nobody (docs/ipp.md).
void CancelJob(IppCall* call) {
    int id = TargetJobId(call);
    if (!id) return;
    bool bad = false;
    std::string user = RequestingUser(call, &bad);
    if (bad) return;
    // The job may have printed or been removed in the window since the last refresh, and the tests
    // below need its present state.
    RefreshJobs();
    IppJob job;
    FindJob(id, &job);
    // Tested before the owner, so a job that has ended is answered not-possible whoever asks.
    if (Ended(job)) {
        Answer(call, IPP_STATUS_ERROR_NOT_POSSIBLE, "the job has ended already: " + job.message);
        return;
    }
    if (job.user != user) {
        Answer(call, IPP_STATUS_ERROR_NOT_AUTHORIZED, "only " + job.user + " may cancel this job");
        return;
    }
    std::string refusal = Cancel(job);
    if (!refusal.empty()) Answer(call, IPP_STATUS_ERROR_NOT_POSSIBLE, refusal);
    // Takes in the removal at once, so that the client's next query finds the job's new state.
    RefreshJobs();
}

// Cancel-My-Jobs: every job of the user that has not ended, or those of
// job-ids among them.
void CancelMyJobs(IppCall* call) {
    if (!AddressesPrinter(call)) return;
    bool bad = false;
    std::string user = RequestingUser(call, &bad);
    ipp_attribute_t* ids = OperationAttribute(call, "job-ids", IPP_TAG_INTEGER, &bad);
    if (bad) return;
    RefreshJobs();
    std::string refusals;
    // The loop runs over copies, so Cancel may end jobs in the table meanwhile.
    for (const IppJob& job : AllJobs()) {
        // Jobs in job-ids that have ended or belong to another user are passed over without an
        // error.
        if (Ended(job) || job.user != user || (ids && !Listed(ids, job.id))) continue;
        std::string refusal = Cancel(job);
        // A refusal does not stop the loop: the other jobs are still canceled, and the refusals
        // are joined as "first; second". One is enough to make the whole answer not-possible.
        if (!refusal.empty()) refusals += (refusals.empty() ? "" : "; ") + refusal;
    }
    if (!refusals.empty()) Answer(call, IPP_STATUS_ERROR_NOT_POSSIBLE, refusals);
    RefreshJobs();
}

// Close-Job: no more documents come. A job of Create-Job that got none
// holds no data.
void CloseJob(IppCall* call) {
    int id = TargetJobId(call);
    if (!id) return;
    bool bad = false;
    std::string user = RequestingUser(call, &bad);
    if (bad) return;
    IppJob job;
    FindJob(id, &job);
    if (job.user != user) {
        Answer(call, IPP_STATUS_ERROR_NOT_AUTHORIZED, "the job is " + job.user + "'s");
        return;
    }
    // TakeDocument is true only while the job still waits for its document. For any other job
    // nothing changes here and the answer stays successful.
    if (TakeDocument(id)) EndJob(id, IPP_JSTATE_ABORTED, "aborted-by-system", "the job holds no data");
}

void IdentifyPrinter(IppCall* call) {
    if (!AddressesPrinter(call)) return;
    // The request shows only as this line on stderr; the client is answered with success.
    fprintf(stderr, "spoolsteward: ipp: identify the printer, asked from %s\n", call->peer.c_str());
}

}  // namespace

// The request is checked first, then stale jobs are aborted, then one operation fills in the
// response. The response is returned on every path, refusals included, and connection must not be
// null, since its peer is read at once.
ipp_t* AnswerRequest(ipp_t* request, HttpReader* body, int port, bridge::PortConnection* connection) {
    IppCall call;
    call.request = request;
    // The response takes its version and request id from the request and starts as successful-ok,
    // so an operation calls Answer only to report something else.
    call.response = ippNewResponse(request);
    call.body = body;
    call.port = port;
    call.peer = connection->peer;
    call.connection = connection;
    RequestCheck check = CheckIppRequest(request);
    if (check.status != IPP_STATUS_OK) {
        // The response has taken over the request's version, the very one that is refused, so it
        // is set to 1.1 for the client to read.
        if (check.status == IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED) ippSetVersion(call.response, 1, 1);
        Answer(&call, check.status, check.message);
        return call.response;
    }
    // Done before the dispatch, so that an operation finds a job whose document is overdue already
    // aborted: a Send-Document after more than 300 seconds comes too late.
    AbortStaleJobs();
    switch (ippGetOperation(request)) {
        case IPP_OP_PRINT_JOB:
            PrintJob(&call);
            break;
        case IPP_OP_VALIDATE_JOB:
            ValidateJob(&call);
            break;
        case IPP_OP_CREATE_JOB:
            // The overload for an IppCall; the job table's function of the same name takes a name,
            // a user and copies.
            CreateJob(&call);
            break;
        case IPP_OP_SEND_DOCUMENT:
            SendDocument(&call);
            break;
        case IPP_OP_CANCEL_JOB:
            CancelJob(&call);
            break;
        case IPP_OP_GET_JOB_ATTRIBUTES:
            GetJobAttributes(&call);
            break;
        case IPP_OP_GET_JOBS:
            GetJobs(&call);
            break;
        case IPP_OP_GET_PRINTER_ATTRIBUTES:
            GetPrinterAttributes(&call);
            break;
        case IPP_OP_CANCEL_MY_JOBS:
            CancelMyJobs(&call);
            break;
        case IPP_OP_CLOSE_JOB:
            CloseJob(&call);
            break;
        case IPP_OP_IDENTIFY_PRINTER:
            IdentifyPrinter(&call);
            break;
        default:
            Answer(&call, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED,
                   std::string(ippOpString(ippGetOperation(request))) + " is not supported");
            break;
    }
    return call.response;
}

}  // namespace ipp
