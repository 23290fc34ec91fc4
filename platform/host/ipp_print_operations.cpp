// Validate-Job, Print-Job, Create-Job and Send-Document
// (ipp_print_operations.h).
#include "host/ipp_print_operations.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "host/host_job_names.h"
#include "host/ipp_document.h"
#include "host/ipp_formats.h"
#include "host/ipp_handover.h"
#include "host/ipp_job_wait.h"
#include "host/ipp_template.h"
#include "host/port_listener.h"
#include "prefs/printer_prefs.h"
#include "utility/host_text.h"

namespace ipp {

namespace {

// A job whose name cannot be a job's name (control characters) is called so.
const char* const defaultName = "ipp";
const char* const octetStream = "application/octet-stream";

// What the checks gather from one request before a job exists. The preferences have to be filled
// in before CheckDocument runs, since the printer type in them decides which formats are refused.
struct JobRequest {
    std::string name, user, format;
    std::optional<bridge::DocumentFormat> declared;  // none: typed by its content
    Preferences preferences{};
    JobTemplate job;
};

void RefuseFormat(IppCall* call, const std::string& format, const std::string& why) {
    Answer(call, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, why);
    ippAddString(call->response, IPP_TAG_UNSUPPORTED_GROUP, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 format.c_str());
}

// The document's format and compression as the request gives them;
// FALSE with the answer set when the printer takes neither. A format the
// client names is refused here already when the printer type cannot
// print it; data of application/octet-stream is typed once it has come.
bool CheckDocument(IppCall* call, JobRequest* job) {
    bool bad = false;
    ipp_attribute_t* format = OperationAttribute(call, "document-format", IPP_TAG_MIMETYPE, &bad);
    ipp_attribute_t* compression = OperationAttribute(call, "compression", IPP_TAG_KEYWORD, &bad);
    if (bad) return false;
    // A request without compression counts as uncompressed; only a value other than none is
    // refused.
    if (compression && strcmp(ippGetString(compression, 0, nullptr), "none") != 0) {
        Answer(call, IPP_STATUS_ERROR_COMPRESSION_NOT_SUPPORTED, "documents come uncompressed");
        ippAddString(call->response, IPP_TAG_UNSUPPORTED_GROUP, IPP_TAG_KEYWORD, "compression", nullptr,
                     ippGetString(compression, 0, nullptr));
        return false;
    }
    job->format = format ? ippGetString(format, 0, nullptr) : octetStream;
    bridge::DocumentFormat declared = bridge::DOC_UNKNOWN;
    // ByContent leaves declared empty, and ReceiveDocument then types the stored data itself. A
    // known format is kept in declared and is not typed again.
    switch (FormatOfMimeType(job->format, &declared)) {
        case Declared::ByContent:
            return true;
        case Declared::Unknown:
            RefuseFormat(call, job->format, job->format + " is no format this printer knows");
            return false;
        case Declared::Format:
            break;
    }
    job->declared = declared;
    bridge::DocumentPlan plan = bridge::PlanDocument(declared, job->preferences.PrinterType);
    if (plan.action == bridge::DOC_REFUSE) {
        RefuseFormat(call, job->format, plan.refusal);
        return false;
    }
    return true;
}

// What every job-making operation checks first; FALSE with the answer set.
bool CheckJobRequest(IppCall* call, JobRequest* job, bool withDocument) {
    if (!AddressesPrinter(call)) return false;
    bool bad = false;
    job->user = RequestingUser(call, &bad);
    ipp_attribute_t* name = OperationAttribute(call, "job-name", IPP_TAG_NAME, &bad);
    ipp_attribute_t* documentName = OperationAttribute(call, "document-name", IPP_TAG_NAME, &bad);
    // The value is not used; the lookup is there only for what it reports through bad.
    OperationAttribute(call, "ipp-attribute-fidelity", IPP_TAG_BOOLEAN, &bad);
    if (bad) return false;
    // job-name goes before document-name, and an empty result becomes Untitled. A request with
    // only the document-name report.pdf makes a job called report.pdf.
    const char* given = name           ? ippGetString(name, 0, nullptr)
                        : documentName ? ippGetString(documentName, 0, nullptr)
                                       : "";
    job->name = given && *given ? given : "Untitled";
    // The preferences come before the next two checks because both are given them. Create-Job
    // passes withDocument as false, as its format only comes with Send-Document.
    prefs::ReadPrinterPrefs(&job->preferences);
    if (withDocument && !CheckDocument(call, job)) return false;
    return CheckJobTemplate(call->request, call->response, job->preferences, &job->job);
}

// Reports the job as the table has it at this moment, so it belongs after the calls that change
// its state. A job that is not found adds nothing.
void AddCreatedJob(IppCall* call, int id) {
    IppJob job;
    if (FindJob(id, &job)) {
        AddJobAttributes(call, job, {"job-id", "job-uri", "job-state", "job-state-reasons", "job-state-message"});
    }
}

// Reads the job's document from the body, types it and hands it over;
// the answer tells how it went.
void ReceiveDocument(IppCall* call, int id, const JobRequest& request) {
    StoredDocument document;
    std::string why;
    Store stored = StoreDocument(call->body, &document, &why);
    if (stored != Store::Stored) {
        EndJob(id, IPP_JSTATE_ABORTED, "aborted-by-system", why);
        Answer(call,
               stored == Store::BodyBroken ? IPP_STATUS_ERROR_BAD_REQUEST
               : stored == Store::TooLarge ? IPP_STATUS_ERROR_REQUEST_ENTITY
                                           : IPP_STATUS_ERROR_INTERNAL,
               why);
        AddCreatedJob(call, id);
        return;
    }
    // From here on document.fd is held by this method: both refusals below close it, and otherwise
    // job.fd carries it to HandOver. A declared format wins over what the content looks like.
    bridge::DocumentFormat format = request.declared ? *request.declared : bridge::TypeDocument(document.head);
    bridge::DocumentPlan plan = bridge::PlanDocument(format, request.preferences.PrinterType);
    SetJobFormat(id, request.format, document.bytes);
    // Emptiness is looked at before the plan, so a job without data ends with that reason and not
    // with a format error. The answer's status is left alone here; the job attributes carry the
    // abort.
    if (document.bytes == 0) {
        close(document.fd);
        EndJob(id, IPP_JSTATE_ABORTED, "aborted-by-system", "the job holds no data");
        AddCreatedJob(call, id);
        return;
    }
    if (plan.action == bridge::DOC_REFUSE) {
        close(document.fd);
        EndJob(id, IPP_JSTATE_ABORTED, "document-format-error", plan.refusal);
        RefuseFormat(call, request.format, plan.refusal);
        AddCreatedJob(call, id);
        return;
    }
    StoredJob job;
    job.id = id;
    job.fd = document.fd;
    job.name = bridge::PortJobName(request.name, defaultName);
    job.hostName = bridge::PortJobHostName(request.name);
    job.owner = bridge::CheckedOwner(request.user);
    job.format = format;
    // Page ranges go along only when this plan can select pages. Otherwise job.pages stays as
    // StoredJob starts it, and IgnorePageRanges is given the response.
    if (bridge::SelectsPages(bridge::PlanDocument(format, request.preferences.PrinterType, true)))
        job.pages = request.job.pages;
    else
        IgnorePageRanges(request.job.pages, call->response);
    job.copies = request.job.copies;
    JobStored(id);
    fprintf(stderr, "spoolsteward: ipp: \"%s\", %llu bytes, from %s (user %s)\n", utility::HostText(job.name).c_str(),
            static_cast<unsigned long long>(document.bytes), call->peer.c_str(),
            utility::HostText(bridge::PortJobName(request.user, "?")).c_str());
    // After a hand-over the wait comes before AddCreatedJob, so the client reads the job's state
    // as it is after the wait.
    if (!HandOver(job))
        EndJob(id, IPP_JSTATE_ABORTED, "aborted-by-system", "the machine shut down");
    else
        AwaitJobProgress(call->connection, id);
    AddCreatedJob(call, id);
}

// Returns 0 with the answer set when no job could be opened. Copies of 0 or less are entered as 1.
int NewJob(IppCall* call, const JobRequest& request) {
    int id = ipp::CreateJob(request.name, request.user, request.job.copies > 0 ? request.job.copies : 1);
    if (!id) Answer(call, IPP_STATUS_ERROR_BUSY, "too many jobs are open");
    return id;
}

}  // namespace

// Runs the same checks as Print-Job and stops there; the result can be dropped because a failed
// check has already set the answer.
void ValidateJob(IppCall* call) {
    JobRequest request;
    CheckJobRequest(call, &request, true);
}

void PrintJob(IppCall* call) {
    JobRequest request;
    if (!CheckJobRequest(call, &request, true)) return;
    // The job is entered before its document is read, so that a failure while storing can be
    // recorded on it.
    int id = NewJob(call, request);
    if (id) ReceiveDocument(call, id, request);
}

void CreateJob(IppCall* call) {
    JobRequest request;
    if (!CheckJobRequest(call, &request, false)) return;
    int id = NewJob(call, request);
    if (!id) return;
    // Copies and pages are handed over here, since Send-Document checks no job template and takes
    // both from the job.
    AwaitDocument(id, request.job.copies, request.job.pages);
    AddCreatedJob(call, id);
}

void SendDocument(IppCall* call) {
    int id = TargetJobId(call);
    if (!id) return;
    bool bad = false;
    ipp_attribute_t* last = OperationAttribute(call, "last-document", IPP_TAG_BOOLEAN, &bad);
    std::string user = RequestingUser(call, &bad);
    if (bad) return;
    if (!last) {
        Answer(call, IPP_STATUS_ERROR_BAD_REQUEST, "the request has no last-document");
        return;
    }
    IppJob job;
    FindJob(id, &job);
    if (job.user != user) {
        Answer(call, IPP_STATUS_ERROR_NOT_AUTHORIZED, "the job is " + job.user + "'s");
        return;
    }
    // False would announce a further document, which the printer does not take, as
    // multiple-document-jobs-supported tells clients.
    if (!ippGetBoolean(last, 0)) {
        Answer(call, IPP_STATUS_ERROR_MULTIPLE_JOBS_NOT_SUPPORTED, "a job holds one document");
        return;
    }
    // Rebuilds from the stored job what CheckJobRequest would have gathered. The preferences are
    // read afresh, so the printer type of now decides, not that of Create-Job.
    JobRequest request;
    request.user = user;
    request.name = job.name;
    prefs::ReadPrinterPrefs(&request.preferences);
    request.job.copies = job.requestedCopies;
    request.job.pages = job.pages;
    if (!CheckDocument(call, &request)) return;
    // Comes after every other check, so that a request refused above has not yet claimed the job's
    // document.
    if (!TakeDocument(id)) {
        Answer(call, IPP_STATUS_ERROR_NOT_POSSIBLE, "the job takes no document now");
        return;
    }
    ReceiveDocument(call, id, request);
}

}  // namespace ipp
