/*
 * Reads requests one after another from a single stream, each as HTTP, then its IPP message, then
 * the document behind it. The run ends quietly once a request cannot be read or its body does not
 * end properly; a broken rule aborts.
 */
#include "ipp_request_fuzz.h"

#include <cstdlib>
#include <string>

#include "host/ipp_request.h"
#include "platform/host/memory_source.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

int FuzzIppRequest(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // The second argument runs from 1 to 13 with the input's length: 30 bytes give 5.
    MemorySource source(bytes, 1 + size % 13);
    ipp::HttpReader reader(&source);
    // Each request takes at least one byte, so the loop ends.
    for (size_t requests = 0; requests <= size; ++requests) {
        ipp::HttpRequest http;
        if (reader.ReadRequest(&http) != ipp::HttpRead::Request) return 0;
        ipp_t* message = nullptr;
        std::string why;
        ipp::MessageRead read = ipp::ReadIppMessage(&reader, &message, &why);
        // A message is handed over exactly when the read succeeded, and it is deleted here.
        Check((read == ipp::MessageRead::Read) == (message != nullptr));
        if (message) {
            ipp::RequestCheck check = ipp::CheckIppRequest(message);
            Check(check.status == IPP_STATUS_OK || !check.message.empty());
            Check(ippLength(message) <= 2 * ipp::kMaxAttributeBytes);
            ippDelete(message);
        } else {
            Check(!why.empty());
            return 0;
        }
        // The document: never more than the request sent.
        uint64_t document = 0;
        char buffer[512];
        // The body is read out first, since the next request follows it in the stream.
        for (long n; (n = reader.ReadBody(buffer, sizeof buffer)) > 0;) document += static_cast<uint64_t>(n);
        Check(document <= size);
        if (!reader.BodyEnded()) return 0;
    }
    return 0;
}
