// Reading and checking IPP requests (ipp_request.h).
#include "host/ipp_request.h"

#include <cups/cups.h>
#include <strings.h>

#include <cstring>

namespace ipp {

namespace {

// State kept across the calls ippReadIO makes to ReadBytes. tooLarge lets ReadIppMessage tell an
// oversized message from a broken one, as libcups reports both as an error.
struct BodyReading {
    HttpReader* reader;
    size_t total = 0;
    bool tooLarge = false;
};

// ippReadIO asks for exactly as many bytes as it needs next; fewer means
// the message ended within a value.
ssize_t ReadBytes(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto* reading = static_cast<BodyReading*>(context);
    // Checked before reading, so the limit of 262144 bytes is not passed: after 262000 bytes a
    // request for 144 more is served and one for 145 fails.
    if (reading->total + bytes > kMaxAttributeBytes) {
        reading->tooLarge = true;
        return -1;
    }
    size_t got = 0;
    // ReadBody may give less than asked for, so it is called until the count is full or the body
    // ends or fails.
    while (got < bytes) {
        long n = reading->reader->ReadBody(reinterpret_cast<char*>(buffer) + got, bytes - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    reading->total += got;
    return static_cast<ssize_t>(got);
}

// Holds only for an operation attribute of this name and syntax with exactly one value. A null
// attribute gives false, which covers a request with too few attributes.
bool Named(ipp_attribute_t* attribute, const char* name, ipp_tag_t tag) {
    const char* its = attribute ? ippGetName(attribute) : nullptr;
    return its && !strcmp(its, name) && ippGetGroupTag(attribute) == IPP_TAG_OPERATION &&
           ippGetValueTag(attribute) == tag && ippGetCount(attribute) == 1;
}

RequestCheck Refused(ipp_status_t status, const std::string& message) {
    return RequestCheck{status, message};
}

}  // namespace

MessageRead ReadIppMessage(HttpReader* reader, ipp_t** message, std::string* why) {
    BodyReading reading{reader};
    ipp_t* read = ippNew();
    ipp_state_t state = ippReadIO(&reading, &ReadBytes, 1, nullptr, read);
    *message = nullptr;
    // The data state means that the attributes ended properly; the reader now stands at the first
    // byte of the document.
    if (state == IPP_STATE_DATA) {
        *message = read;
        return MessageRead::Read;
    }
    ippDelete(read);
    // Looked at first, because the limit stops the reading without any error from the reader.
    if (reading.tooLarge) {
        *why = "the request's attributes pass " + std::to_string(kMaxAttributeBytes / 1024) + " KiB";
        return MessageRead::TooLarge;
    }
    *why = reader->Why().empty() || reader->BodyEnded() ? "the request is no IPP message" : reader->Why();
    return MessageRead::Malformed;
}

// Goes from the version to the values, and the first failure decides the status.
RequestCheck CheckIppRequest(ipp_t* request) {
    int minor = 0;
    int major = ippGetVersion(request, &minor);
    if (major < 1 || major > 2) {
        return Refused(IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED,
                       "IPP " + std::to_string(major) + "." + std::to_string(minor) + " is not spoken here");
    }
    if (ippGetRequestId(request) <= 0) return Refused(IPP_STATUS_ERROR_BAD_REQUEST, "the request id must be above 0");
    ipp_attribute_t* first = ippFirstAttribute(request);
    ipp_attribute_t* second = ippNextAttribute(request);
    if (!Named(first, "attributes-charset", IPP_TAG_CHARSET) ||
        !Named(second, "attributes-natural-language", IPP_TAG_LANGUAGE)) {
        return Refused(IPP_STATUS_ERROR_BAD_REQUEST,
                       "the request must begin with attributes-charset and attributes-natural-language");
    }
    // Named has made sure that there is one charset value, so it can be read without a check.
    const char* charset = ippGetString(first, 0, nullptr);
    if (strcasecmp(charset, "utf-8") != 0 && strcasecmp(charset, "us-ascii") != 0) {
        return Refused(IPP_STATUS_ERROR_CHARSET, std::string("the charset ") + charset + " is not supported");
    }
    // Separators between groups have no name and are passed over.
    for (ipp_attribute_t* attribute = ippFirstAttribute(request); attribute; attribute = ippNextAttribute(request)) {
        if (ippGetName(attribute) && ippGetGroupTag(attribute) != IPP_TAG_OPERATION &&
            ippGetGroupTag(attribute) != IPP_TAG_JOB && ippGetGroupTag(attribute) != IPP_TAG_DOCUMENT) {
            return Refused(IPP_STATUS_ERROR_BAD_REQUEST, "a request holds operation, job and document attributes only");
        }
    }
    // The text is the last error libcups has noted, so it is fetched right after the failed call.
    if (!ippValidateAttributes(request)) return Refused(IPP_STATUS_ERROR_BAD_REQUEST, cupsLastErrorString());
    return RequestCheck{};
}

}  // namespace ipp
