// Storing the IPP printer's documents (ipp_document.h).
#include "host/ipp_document.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/port_job_file.h"

namespace ipp {

namespace {

const size_t chunkSize = 64 * 1024;

// Reads errno, so it must be called straight after the step that failed.
std::string DiskWhy() {
    return "the document could not be stored: " + std::string(strerror(errno));
}

}  // namespace

Store StoreDocument(HttpReader* body, StoredDocument* document, std::string* why) {
    *document = StoredDocument{};
    bridge::PortJobFile file;
    if (!file.Open()) {
        *why = DiskWhy();
        return Store::DiskFailed;
    }
    std::vector<char> buffer(chunkSize);
    for (;;) {
        long n = body->ReadBody(buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            *why = "the document did not arrive whole: " + body->Why();
            return Store::BodyBroken;
        }
        // Tested before the piece is written, so the file never grows past the limit; a document
        // of exactly 2 GiB is still taken.
        if (file.Bytes() + static_cast<UQUAD>(n) > kMaxDocumentBytes) {
            *why = "the document is larger than " + std::to_string(kMaxDocumentBytes >> 30) + " GiB";
            return Store::TooLarge;
        }
        // A read may bring less than the head needs, so the head fills over several pieces and the
        // last is cut to fit.
        if (document->head.size() < bridge::kDocumentHead)
            document->head.append(buffer.data(), std::min<size_t>(n, bridge::kDocumentHead - document->head.size()));
        if (!file.Add(buffer.data(), static_cast<size_t>(n))) {
            *why = DiskWhy();
            return Store::DiskFailed;
        }
    }
    document->bytes = file.Bytes();
    // The descriptor is handed over only when the whole body is stored; every earlier return
    // leaves fd at -1, though head may already hold bytes.
    document->fd = file.Take();  // made by Open, so there is one
    return Store::Stored;
}

}  // namespace ipp
