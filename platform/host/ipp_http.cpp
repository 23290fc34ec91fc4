// Reading HTTP requests for the IPP printer (ipp_http.h).
#include "host/ipp_http.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "host/bounded_line.h"

namespace ipp {

namespace {

// Digits of a Content-Length or a chunk size beyond these are no length
// this printer takes (2^60 and more).
const size_t maxDecimalDigits = 18;
const size_t maxHexDigits = 15;
const size_t maxChunkLine = 1024;

std::string Trimmed(const std::string& text) {
    size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos) return "";
    size_t to = text.find_last_not_of(" \t");
    return text.substr(from, to - from + 1);
}

// Takes digits only: a sign, an inner space or an empty text is refused. Eighteen digits stay
// below 10^18, so the sum cannot overflow 64 bits. On FALSE *value may hold a partial number.
bool Decimal(const std::string& text, uint64_t* value) {
    if (text.empty() || text.size() > maxDecimalDigits) return false;
    *value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        *value = *value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// A chunk's size line: hex digits, then optional extensions after ';'.
bool ChunkSize(const std::string& line, uint64_t* size) {
    // "1A;name=x" gives the digits "1A", which is 1 * 16 + 10 = 26 bytes.
    std::string digits = Trimmed(line.substr(0, line.find(';')));
    if (digits.empty() || digits.size() > maxHexDigits) return false;
    *size = 0;
    for (char c : digits) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        *size = *size * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

// Only the value is put in lower case, so the token must be given in lower case.
bool HasToken(const std::string& value, const char* token) {
    std::string lower = value;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return lower.find(token) != std::string::npos;
}

}  // namespace

// Refills from the start of the buffer, so unread bytes would be lost: call it only when begin_
// equals end_. Once the source has ended it is not read again, and why_ keeps the reason.
bool HttpReader::Fill() {
    if (sourceEnded_) return false;
    begin_ = end_ = 0;
    long got = source_->Read(buffer_.data(), buffer_.size());
    if (got > 0) {
        end_ = static_cast<size_t>(got);
        return true;
    }
    sourceEnded_ = true;
    why_ = got == 0 ? "the client closed the connection" : source_->Why();
    return false;
}

// Reads one line without its line end. On FALSE why_ tells either that the line was too long or
// what Fill met.
bool HttpReader::Line(std::string* line, size_t max) {
    bridge::LineEnd end = bridge::ReadBoundedLine(buffer_, begin_, end_, max, line, [this] { return Fill(); });
    if (end == bridge::LineEnd::TooLong) why_ = bridge::LineTooLongText(max);
    if (end != bridge::LineEnd::Line) return false;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// Returns -1 so that ReadBody can hand it straight on. The broken state lasts until the next
// ReadRequest.
long HttpReader::Fail(const std::string& why) {
    why_ = why;
    state_ = State::Broken;
    return -1;
}

bool HttpReader::Header(const std::string& line, HttpRequest* request) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string name = line.substr(0, colon);
    std::string value = Trimmed(line.substr(colon + 1));
    if (!strcasecmp(name.c_str(), "Content-Length")) {
        uint64_t length = 0;
        // A repeated length is accepted when it agrees: 10 and 10 pass, 10 and 11 make the request
        // bad.
        if (!Decimal(value, &length) || (request->counted && length != request->length)) return false;
        request->counted = true;
        request->length = length;
    } else if (!strcasecmp(name.c_str(), "Transfer-Encoding")) {
        if (strcasecmp(value.c_str(), "chunked") != 0) return false;  // no other coding is taken
        request->chunked = true;
    } else if (!strcasecmp(name.c_str(), "Expect")) {
        request->expectContinue = HasToken(value, "100-continue");
    } else if (!strcasecmp(name.c_str(), "Connection")) {
        if (HasToken(value, "close")) request->keepAlive = false;
        if (HasToken(value, "keep-alive")) request->keepAlive = true;
    } else if (!strcasecmp(name.c_str(), "Content-Type")) {
        request->contentType = value;
    }
    // Headers not named above are accepted and ignored.
    return true;
}

HttpRead HttpReader::ReadRequest(HttpRequest* request) {
    *request = HttpRequest{};
    state_ = State::Head;
    std::string line;
    // Blank lines before a request are allowed (RFC 9112 2.2).
    do {
        // End means that the source ended before any byte of a new request, the usual close of a
        // kept connection; an end within a line is Failed.
        if (!Line(&line, kMaxHeaderLine))
            return begin_ == end_ && sourceEnded_ && line.empty() ? HttpRead::End : HttpRead::Failed;
    } while (line.empty());
    // "POST /ipp/print HTTP/1.1" has its spaces at 4 and 15, so the target is the 10 characters
    // from 5. A missing or an extra space leaves a version that matches neither text, so past that
    // test both positions are valid.
    size_t space1 = line.find(' ');
    size_t space2 = space1 == std::string::npos ? space1 : line.find(' ', space1 + 1);
    std::string version = space2 == std::string::npos ? "" : line.substr(space2 + 1);
    if (version != "HTTP/1.0" && version != "HTTP/1.1") {
        why_ = "no HTTP/1.x request line";
        return HttpRead::Bad;
    }
    request->method = line.substr(0, space1);
    request->target = line.substr(space1 + 1, space2 - space1 - 1);
    request->minorVersion = line.back() - '0';
    // The version's default, set before the headers are read because a Connection header may
    // change it.
    request->keepAlive = request->minorVersion == 1;
    for (int count = 0;; ++count) {
        if (!Line(&line, kMaxHeaderLine)) return HttpRead::Failed;
        if (line.empty()) break;
        // Tested after the blank line, so exactly kMaxHeaderLines headers still pass.
        if (count == kMaxHeaderLines) {
            why_ = "more than " + std::to_string(kMaxHeaderLines) + " header lines";
            return HttpRead::Bad;
        }
        if (!Header(line, request)) {
            why_ = "a bad header line";
            return HttpRead::Bad;
        }
    }
    // The two could disagree on where the body ends, and so on where the next request begins.
    if (request->chunked && request->counted) {
        why_ = "a body both counted and chunked";
        return HttpRead::Bad;
    }
    left_ = request->length;
    // With neither header, or with a length of 0, there is no body and ReadBody returns 0 at once.
    state_ = request->chunked ? State::ChunkSize : request->counted && left_ > 0 ? State::Counted : State::Done;
    return HttpRead::Request;
}

// Returns the next piece of the body, 0 at its end, -1 when broken. The framing states loop on
// without returning: "5", "hello", "0" and a blank line go through ChunkSize, ChunkData (which
// returns 5), ChunkEnd, ChunkSize, Trailer and Done. The size must not be 0, as an empty piece
// would look like the end.
long HttpReader::ReadBody(char* buffer, size_t size) {
    for (;;) {
        std::string line;
        switch (state_) {
            case State::Head:
            case State::Done:
                return 0;
            case State::Broken:
                return -1;
            case State::ChunkSize: {
                if (!Line(&line, maxChunkLine)) return Fail("the body ended within a chunk's size (" + why_ + ")");
                if (!ChunkSize(line, &left_)) return Fail("a chunk's size is no hex number of at most 15 digits");
                state_ = left_ == 0 ? State::Trailer : State::ChunkData;
                break;
            }
            case State::ChunkEnd:
                // The limit of 1 leaves room for the CR, which Line strips, so a proper end gives
                // an empty line.
                if (!Line(&line, 1) || !line.empty()) return Fail("a chunk does not end with CR LF");
                state_ = State::ChunkSize;
                break;
            case State::Trailer:
                if (!Line(&line, kMaxHeaderLine)) return Fail("the body's trailer did not end (" + why_ + ")");
                // Trailer lines are dropped; the blank one ends the body.
                if (line.empty()) state_ = State::Done;
                break;
            case State::Counted:
            case State::ChunkData: {
                // Bytes that came in with the head are used up before the source is read again.
                if (begin_ == end_ && !Fill()) return Fail("the body ended early (" + why_ + ")");
                // With 10 bytes left, 4 buffered and room for 4096, this takes 4. Since left_
                // bounds it, bytes of a following request stay in the buffer for ReadRequest.
                size_t n = static_cast<size_t>(std::min<uint64_t>({left_, end_ - begin_, size}));
                std::memcpy(buffer, buffer_.data() + begin_, n);
                begin_ += n;
                left_ -= n;
                if (left_ == 0) state_ = state_ == State::Counted ? State::Done : State::ChunkEnd;
                return static_cast<long>(n);
            }
        }
    }
}

// Reads the body to its end and drops it, so that the next request can be read; TRUE when it ended
// within max bytes.
bool HttpReader::SkipBody(uint64_t max) {
    char scratch[4096];
    uint64_t skipped = 0;
    for (;;) {
        long n = ReadBody(scratch, sizeof scratch);
        if (n <= 0) return n == 0;
        skipped += static_cast<uint64_t>(n);
        // Fail returns -1, so this is FALSE, with the reason noted and the body marked broken.
        if (skipped > max) return Fail("the body is longer than this request may be") == 0;
    }
}

// The length must be that of the body sent after this head, as the client finds the next answer by
// it. A null contentType leaves that header out.
std::string HttpAnswerHead(int status, const char* reason, const char* contentType, size_t length, bool keepAlive) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    if (contentType) head += std::string("Content-Type: ") + contentType + "\r\n";
    head += "Content-Length: " + std::to_string(length) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    return head + "\r\n";
}

}  // namespace ipp
