// A job's document as the IPP printer keeps it until the machine has
// taken it: read from the request's body into a network job's file of its
// own (port_job_file.h), its first bytes kept for its typing
// (document_format.h).
#pragma once

#include <string>

#include "host/document_format.h"
#include "host/ipp_http.h"
#include "platform/types.h"

namespace ipp {

struct StoredDocument {
    int fd = -1;  // read from its start; the caller's to close
    UQUAD bytes = 0;
    std::string head;  // its first bridge::kDocumentHead bytes
};

// A larger document is refused: the root's disk is the host's.
inline constexpr UQUAD kMaxDocumentBytes = 2ULL << 30;

enum class Store { Stored, BodyBroken, TooLarge, DiskFailed };

// Reads the rest of the body into a new file. BodyBroken when the body
// ended early or was malformed, TooLarge past kMaxDocumentBytes,
// DiskFailed when the file could not take it; *why says so, no file is
// left, and the rest of the body is the caller's.
Store StoreDocument(HttpReader* body, StoredDocument* document, std::string* why);

}  // namespace ipp
