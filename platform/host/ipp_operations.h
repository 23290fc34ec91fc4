// The IPP printer's answer to one request: the checks every request
// passes (ipp_request.h), then its operation. Operations: Print-Job,
// Validate-Job, Create-Job, Send-Document (ipp_print_operations.h),
// Cancel-Job, Cancel-My-Jobs, Close-Job, Get-Job-Attributes, Get-Jobs,
// Get-Printer-Attributes and Identify-Printer; any other is answered
// server-error-operation-not-supported.
#pragma once

#include <cups/ipp.h>

#include <string>

#include "host/ipp_http.h"
#include "host/port_listener.h"

namespace ipp {

// The answer to `request`, which came on `connection`; the body holds the
// document of an operation that takes one, read by it. The caller frees
// the answer with ippDelete.
ipp_t* AnswerRequest(ipp_t* request, HttpReader* body, int port, bridge::PortConnection* connection);

}  // namespace ipp
