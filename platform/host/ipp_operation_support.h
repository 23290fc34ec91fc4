// What the IPP printer's operations share: the answer's status, the
// operation attributes every request may hold, which job a request names,
// and a job's attributes as Get-Jobs and Get-Job-Attributes give them.
#pragma once

#include <cups/ipp.h>

#include <set>
#include <string>

#include "host/ipp_http.h"
#include "host/ipp_jobs.h"
#include "host/port_listener.h"

namespace ipp {

// One request as an operation sees it.
struct IppCall {
    ipp_t* request = nullptr;
    ipp_t* response = nullptr;   // made from the request, status successful-ok
    HttpReader* body = nullptr;  // the document, after the attributes
    int port = 0;
    std::string peer;  // "127.0.0.1:40000"
    bridge::PortConnection* connection = nullptr;  // where the request came
};

// Sets the answer's status and status-message.
void Answer(IppCall* call, ipp_status_t status, const std::string& message = "");

// The operation attribute `name`: NULL when absent; when present with
// another value tag than `tag` (or not one value), the answer becomes
// client-error-bad-request and *bad is set.
ipp_attribute_t* OperationAttribute(IppCall* call, const char* name, ipp_tag_t tag, bool* bad);

// The printer-uri the printer ops need, this printer's path: FALSE with
// the answer set when it is missing or names another printer.
bool AddressesPrinter(IppCall* call);

// requesting-user-name, or "anonymous". Note: the loopback port checks
// nobody's identity; every local user may name any user here
// (docs/ipp.md).
std::string RequestingUser(IppCall* call, bool* bad);

// The job a job operation names by printer-uri and job-id, or job-uri;
// 0 with the answer set when it names none.
int TargetJobId(IppCall* call);

// The requested-attributes of the request ("all" when absent), expanded
// from group names.
std::set<std::string> RequestedAttributes(IppCall* call, const char* fallback, bool* bad);

// Whether `name` is among `requested` ("all", or its group's name).
bool Wanted(const std::set<std::string>& requested, const char* name, const char* group);

// The job's URI, ipp://127.0.0.1:PORT/ipp/print/ID.
std::string JobUri(int port, int id);

// Adds the job's attributes in `requested` to the answer's job group.
void AddJobAttributes(IppCall* call, const IppJob& job, const std::set<std::string>& requested);

}  // namespace ipp
