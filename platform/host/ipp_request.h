// An IPP request as it arrives: its attributes read from the HTTP body
// (libcups' ippReadIO), at most kMaxAttributeBytes of them, and the checks
// that every request must pass before its operation looks at it (RFC
// 8011 4.1): a version this printer speaks, a request id, the charset and
// the natural language first, values of a valid syntax. What follows the
// attributes in the body is the document.
#pragma once

#include <cups/ipp.h>

#include <string>

#include "host/ipp_http.h"

namespace ipp {

// Attributes beyond this are no request a desktop sends; the request is
// refused whole.
inline constexpr size_t kMaxAttributeBytes = 256 * 1024;

enum class MessageRead { Read, TooLarge, Malformed };

// Reads the request's attributes from the body into *message (NULL
// unless Read; the caller frees it with ippDelete). *why says what was
// wrong.
MessageRead ReadIppMessage(HttpReader* reader, ipp_t** message, std::string* why);

struct RequestCheck {
    ipp_status_t status = IPP_STATUS_OK;  // IPP_STATUS_OK: the operation may look at it
    std::string message;                  // why not, for status-message
};

RequestCheck CheckIppRequest(ipp_t* request);

}  // namespace ipp
