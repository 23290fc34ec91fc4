// The IPP operations' shared parts (ipp_operation_support.h).
#include "host/ipp_operation_support.h"

#include <cstdlib>
#include <cstring>

#include "host/ipp_printer.h"

namespace ipp {

namespace {

// TargetJobId adds a slash to this path to get the prefix of a job URI, so the path itself must
// end without one.
const char* const printerPath = "/ipp/print";

// The path of an ipp:// URI, empty when it is none.
std::string UriPath(const char* uri) {
    const char* scheme = strstr(uri, "://");
    if (!scheme) return "";
    const char* path = strchr(scheme + 3, '/');
    return path ? path : "";
}

}  // namespace

// A later call replaces the message of an earlier one, and an empty message leaves the answer
// without any. An operation that never calls this keeps the status the response was made with.
void Answer(IppCall* call, ipp_status_t status, const std::string& message) {
    ippSetStatusCode(call->response, status);
    ipp_attribute_t* old = ippFindAttribute(call->response, "status-message", IPP_TAG_TEXT);
    if (old) ippDeleteAttribute(call->response, old);
    if (!message.empty())
        ippAddString(call->response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr, message.c_str());
}

// When the name is repeated in the operation group, the last one counts, as the walk goes on to
// the end. *bad is set but never cleared, so a caller can pass one flag through several lookups
// and test it once after them; NULL alone does not tell absent from malformed.
ipp_attribute_t* OperationAttribute(IppCall* call, const char* name, ipp_tag_t tag, bool* bad) {
    ipp_attribute_t* found = nullptr;
    for (ipp_attribute_t* a = ippFirstAttribute(call->request); a; a = ippNextAttribute(call->request)) {
        // Separators between groups have no name, and strcmp must not see a null one.
        const char* its = ippGetName(a);
        if (its && !strcmp(its, name) && ippGetGroupTag(a) == IPP_TAG_OPERATION) found = a;
    }
    if (!found) return nullptr;
    ipp_tag_t its = ippGetValueTag(found);
    // A name or text sent together with its language carries a tag of its own; ippGetString reads
    // its text just the same.
    bool nameLike =
        (tag == IPP_TAG_NAME && its == IPP_TAG_NAMELANG) || (tag == IPP_TAG_TEXT && its == IPP_TAG_TEXTLANG);
    // requested-attributes and job-ids may hold many values, so keywords and integers are exempt
    // from the count; callers that want a single one read value 0.
    if ((its != tag && !nameLike) || (ippGetCount(found) != 1 && tag != IPP_TAG_KEYWORD && tag != IPP_TAG_INTEGER)) {
        Answer(call, IPP_STATUS_ERROR_BAD_REQUEST,
               std::string("the operation attribute ") + name + " has a bad syntax");
        *bad = true;
        return nullptr;
    }
    return found;
}

bool AddressesPrinter(IppCall* call) {
    bool bad = false;
    ipp_attribute_t* uri = OperationAttribute(call, "printer-uri", IPP_TAG_URI, &bad);
    if (bad) return false;
    if (!uri) {
        Answer(call, IPP_STATUS_ERROR_BAD_REQUEST, "the request names no printer-uri");
        return false;
    }
    std::string path = UriPath(ippGetString(uri, 0, nullptr));
    if (path != printerPath && path != "/ipp/print/" && path != "/") {
        Answer(call, IPP_STATUS_ERROR_NOT_FOUND, "this printer is " + PrinterUri(call->port));
        return false;
    }
    return true;
}

std::string RequestingUser(IppCall* call, bool* bad) {
    ipp_attribute_t* user = OperationAttribute(call, "requesting-user-name", IPP_TAG_NAME, bad);
    const char* name = user ? ippGetString(user, 0, nullptr) : nullptr;
    // A missing, empty or malformed name comes out as anonymous, so the caller has to test *bad to
    // notice the malformed one.
    return name && *name ? name : "anonymous";
}

int TargetJobId(IppCall* call) {
    bool bad = false;
    ipp_attribute_t* jobUri = OperationAttribute(call, "job-uri", IPP_TAG_URI, &bad);
    if (bad) return 0;
    int id = 0;
    // A job-uri takes precedence: with one present, neither printer-uri nor job-id is looked at.
    if (jobUri) {
        std::string path = UriPath(ippGetString(jobUri, 0, nullptr));
        std::string prefix = std::string(printerPath) + "/";
        // The path /ipp/print/7 gives 7. Where no digits follow the prefix atoi gives 0, and
        // another path leaves id at 0; both end as not-found below.
        if (path.compare(0, prefix.size(), prefix) == 0) id = atoi(path.c_str() + prefix.size());
    } else {
        if (!AddressesPrinter(call)) return 0;
        ipp_attribute_t* jobId = OperationAttribute(call, "job-id", IPP_TAG_INTEGER, &bad);
        if (bad) return 0;
        if (!jobId) {
            Answer(call, IPP_STATUS_ERROR_BAD_REQUEST, "the request names no job-id");
            return 0;
        }
        id = ippGetInteger(jobId, 0);
    }
    IppJob job;
    // The copy only proves that the job exists. Callers fetch their own, most of them after a
    // refresh that may change its state.
    if (id <= 0 || !FindJob(id, &job)) {
        Answer(call, IPP_STATUS_ERROR_NOT_FOUND, "no job " + std::to_string(id));
        return 0;
    }
    return id;
}

// Group names stay in the set as the client sent them, and Wanted matches them later. After a
// malformed attribute the fallback's names are returned, so *bad must be tested before the set is
// used.
std::set<std::string> RequestedAttributes(IppCall* call, const char* fallback, bool* bad) {
    ipp_attribute_t* requested = OperationAttribute(call, "requested-attributes", IPP_TAG_KEYWORD, bad);
    std::set<std::string> names;
    if (!requested) {
        std::string list = fallback;
        for (size_t start = 0; start < list.size();) {
            size_t comma = list.find(',', start);
            // With "job-id,job-uri" the first round takes 6 characters and goes on at 7; the
            // second finds no comma, so the length is larger than the rest and substr stops at the
            // end of the list.
            names.insert(list.substr(start, comma - start));
            start = comma == std::string::npos ? list.size() : comma + 1;
        }
        return names;
    }
    for (int i = 0; i < ippGetCount(requested); ++i) names.insert(ippGetString(requested, i, nullptr));
    return names;
}

bool Wanted(const std::set<std::string>& requested, const char* name, const char* group) {
    // A null group means that only "all" or the name itself selects the attribute.
    return requested.count("all") || requested.count(name) || (group && requested.count(group));
}

// TargetJobId reads the id back out of this form, so the two have to change together.
std::string JobUri(int port, int id) {
    return PrinterUri(port) + "/" + std::to_string(id);
}

// Works on the caller's copy of the job, so the attributes all describe one moment of it. It adds
// no separator: a caller that lists several jobs puts one between them.
void AddJobAttributes(IppCall* call, const IppJob& job, const std::set<std::string>& requested) {
    ipp_t* r = call->response;
    auto wanted = [&requested](const char* name) { return Wanted(requested, name, "job-description"); };
    auto time = [&](const char* name, UQUAD at) {
        if (!wanted(name)) return;
        // The stored moment is tested, not the result of UpTimeAt, which may be 0 or less for a
        // job from before a restart. A moment not yet reached is sent as no-value.
        if (at)
            ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, name, UpTimeAt(at));
        else
            ippAddOutOfBand(r, IPP_TAG_JOB, IPP_TAG_NOVALUE, name);
    };
    if (wanted("job-id")) ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", job.id);
    if (wanted("job-uri"))
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr, JobUri(call->port, job.id).c_str());
    if (wanted("job-printer-uri"))
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_URI, "job-printer-uri", nullptr, PrinterUri(call->port).c_str());
    if (wanted("job-name")) ippAddString(r, IPP_TAG_JOB, IPP_TAG_NAME, "job-name", nullptr, job.name.c_str());
    if (wanted("job-originating-user-name"))
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_NAME, "job-originating-user-name", nullptr, job.user.c_str());
    if (wanted("job-state")) ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", job.state);
    if (wanted("job-state-reasons"))
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr, job.reason.c_str());
    if (wanted("job-state-message") && !job.message.empty())
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_TEXT, "job-state-message", nullptr, job.message.c_str());
    if (wanted("job-printer-up-time"))
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-printer-up-time", static_cast<int>(PrinterUpTime()));
    time("time-at-creation", job.createdAt);
    time("time-at-processing", job.processingAt);
    time("time-at-completed", job.endedAt);
    // Rounds up to whole units of 1024 bytes: 1 and 1024 bytes give 1, 1025 give 2, and 0 stays 0.
    if (wanted("job-k-octets"))
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-k-octets", static_cast<int>((job.bytes + 1023) / 1024));
    if (wanted("number-of-documents"))
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "number-of-documents", job.stored ? 1 : 0);
    if (wanted("document-format") && !job.format.empty())
        ippAddString(r, IPP_TAG_JOB, IPP_TAG_MIMETYPE, "document-format", nullptr, job.format.c_str());
    // Unlike the attributes above, copies belongs to the job-template group, so a request for
    // job-description alone does not bring it.
    if (Wanted(requested, "copies", "job-template"))
        ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", job.copies);
}

}  // namespace ipp
