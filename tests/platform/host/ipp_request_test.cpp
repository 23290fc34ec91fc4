// IPP requests as they arrive, good and bad: each is read and passes the
// checks, or gets the status it deserves, and a message that is cut or
// too large is refused without reading on.
#include "host/ipp_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/memory_source.h"

namespace {

// Builds IPP messages with CUPS, spoils them where a case asks for it, and passes them to the
// reader as the body of an HTTP POST. Append collects the encoded bytes in a string, which Posted
// wraps and Read parses. Faults of meaning, such as a wrong version or charset, survive reading
// and are judged by CheckIppRequest; faults of form, a cut or oversized message, stop the reading
// itself.
ssize_t Append(void* context, ipp_uchar_t* buffer, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), bytes);
    return static_cast<ssize_t>(bytes);
}

// Takes over the message and deletes it, so the caller must not use it afterwards.
std::string Encoded(ipp_t* message) {
    std::string bytes;
    ippWriteIO(&bytes, &Append, 1, nullptr, message);
    ippDelete(message);
    return bytes;
}

// A Get-Printer-Attributes request, changed by `change`.
std::string Request(const std::function<void(ipp_t*)>& change = nullptr) {
    // CUPS puts the charset and the natural language first in a new request, so DropFirst removes
    // the charset and OtherCharset changes it.
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://127.0.0.1:631/ipp/print");
    if (change) change(request);
    return Encoded(request);
}

std::string Posted(const std::string& body) {
    return "POST /ipp/print HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A request head that cannot be read also counts as Malformed here. After a successful read the
// caller owns the message and must delete it.
ipp::MessageRead Read(const std::string& body, ipp_t** message) {
    MemorySource source(Posted(body), 1000);
    ipp::HttpReader reader(&source);
    ipp::HttpRequest http;
    if (reader.ReadRequest(&http) != ipp::HttpRead::Request) return ipp::MessageRead::Malformed;
    std::string why;
    return ipp::ReadIppMessage(&reader, message, &why);
}

struct CheckCase {
    const char* name;
    std::function<void(ipp_t*)> change;
    ipp_status_t status;
};

class RequestChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RequestChecks, GiveTheStatusARequestDeserves) {
    ipp_t* message = nullptr;
    // Even the faulty requests must be read without error, or the status below would not be
    // tested.
    ASSERT_EQ(Read(Request(GetParam().change), &message), ipp::MessageRead::Read);
    EXPECT_EQ(ipp::CheckIppRequest(message).status, GetParam().status);
    ippDelete(message);
}

void DropFirst(ipp_t* request) {
    ippDeleteAttribute(request, ippFirstAttribute(request));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestChecks,
    ::testing::Values(
        CheckCase{"Good", nullptr, IPP_STATUS_OK},
        CheckCase{"VersionOne", [](ipp_t* r) { ippSetVersion(r, 1, 1); }, IPP_STATUS_OK},
        CheckCase{"VersionZero", [](ipp_t* r) { ippSetVersion(r, 0, 0); }, IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED},
        CheckCase{"VersionThree", [](ipp_t* r) { ippSetVersion(r, 3, 0); }, IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED},
        CheckCase{"RequestIdZero", [](ipp_t* r) { ippSetRequestId(r, 0); }, IPP_STATUS_ERROR_BAD_REQUEST},
        CheckCase{"NoCharset", DropFirst, IPP_STATUS_ERROR_BAD_REQUEST},
        CheckCase{"OtherCharset",
                  [](ipp_t* r) {
                      ipp_attribute_t* a = ippFirstAttribute(r);
                      ippSetString(r, &a, 0, "iso-8859-1");
                  },
                  IPP_STATUS_ERROR_CHARSET},
        CheckCase{"PrinterGroupInARequest",
                  [](ipp_t* r) { ippAddString(r, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "x", nullptr, "y"); },
                  IPP_STATUS_ERROR_BAD_REQUEST},
        CheckCase{"KeywordOfBadCharacters",
                  [](ipp_t* r) { ippAddString(r, IPP_TAG_JOB, IPP_TAG_KEYWORD, "sides", nullptr, "one sided\n"); },
                  IPP_STATUS_ERROR_BAD_REQUEST}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestReading, ACutMessageIsMalformed) {
    std::string whole = Request();
    // The fixed IPP header has 8 bytes, so the cuts leave nothing, part of the header, the header
    // with the first group tag, and a message that lacks only its closing tag.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{9}, whole.size() - 1}) {
        ipp_t* message = nullptr;
        EXPECT_EQ(Read(whole.substr(0, cut), &message), ipp::MessageRead::Malformed) << cut;
        // Nothing is handed over on failure, so there is nothing to delete.
        EXPECT_EQ(message, nullptr);
    }
}

TEST(RequestReading, AttributesPastTheLimitAreRefused) {
    std::string big = Request([](ipp_t* r) {
        // Twenty values of 30000 bytes make 600000 in all. Each stays below the 32767 bytes one
        // value may have, so it is the sum that is refused.
        for (int i = 0; i < 20; ++i)
            ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_TEXT, "x", nullptr, std::string(30000, 'a').c_str());
    });
    ipp_t* message = nullptr;
    EXPECT_EQ(Read(big, &message), ipp::MessageRead::TooLarge);
    EXPECT_EQ(message, nullptr);
}

// A value length that passes the message's end: the message is refused,
// nothing is read beyond it.
TEST(RequestReading, ALengthPastTheEndIsMalformed) {
    std::string bytes = Request();
    // In the encoding, an attribute's name is followed directly by the two-byte length of its
    // value, high byte first.
    size_t at = bytes.find("printer-uri") + std::string("printer-uri").size();
    bytes[at] = '\x7f';  // the value's length, high byte
    // Together the two bytes say 32767, far more than is left of this short message.
    bytes[at + 1] = '\xff';
    ipp_t* message = nullptr;
    EXPECT_EQ(Read(bytes, &message), ipp::MessageRead::Malformed);
}

}  // namespace
