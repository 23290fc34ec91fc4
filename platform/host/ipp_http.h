// The HTTP/1.1 framing of the IPP printer: requests read from a byte
// source (a loopback connection, or memory for the fuzz target), their
// bodies whole or chunked, and the head of an answer. Every length is
// bounded, so a client costs at most a few KiB of memory whatever it
// sends; time limits are the byte source's.
//
// Design notes: a connection's reader.
// - head: ReadRequest reads the request line and the header lines up to
//   the empty line. End when the client closed before a request; Bad for
//   anything that is not HTTP/1.x, lines too long or too many, a length
//   that is no number, or a body both counted and chunked.
// - body: ReadBody gives the body's bytes: counted (Content-Length) or
//   chunked (each chunk's size line, its bytes and CR LF; the trailer
//   after the last). 0 once the body has ended; -1 when it is malformed or
//   the source failed (Why says which), and the connection is done.
// - the next request follows on the same connection once the body ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ipp {

// Where the bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`: their count, 0 at the end, -1 when
    // the source failed or timed out; Why() then says so.
    virtual long Read(char* buffer, size_t size) = 0;
    virtual std::string Why() const = 0;
};

inline constexpr size_t kMaxHeaderLine = 8192;
inline constexpr int kMaxHeaderLines = 64;

struct HttpRequest {
    std::string method;
    std::string target;  // the path, as sent
    int minorVersion = 1;
    bool chunked = false;
    bool counted = false;  // Content-Length given
    uint64_t length = 0;
    bool expectContinue = false;  // Expect: 100-continue
    bool keepAlive = true;        // HTTP/1.1 unless Connection: close
    std::string contentType;
};

enum class HttpRead { Request, End, Bad, Failed };

class HttpReader {
public:
    explicit HttpReader(ByteSource* source) : source_(source), buffer_(16384) {}

    // The next request's head; ReadBody then gives its body.
    HttpRead ReadRequest(HttpRequest* request);
    // Up to `size` bytes of the body (see above).
    long ReadBody(char* buffer, size_t size);
    // Reads the rest of the body and drops it; FALSE when it is malformed
    // or longer than `max` bytes.
    bool SkipBody(uint64_t max);
    bool BodyEnded() const { return state_ == State::Done; }
    const std::string& Why() const { return why_; }

private:
    enum class State { Head, Counted, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Broken };
    bool Fill();
    // A line up to its LF, without the CR LF; FALSE when longer than
    // `max`, or the source ended or failed.
    bool Line(std::string* line, size_t max);
    bool Header(const std::string& line, HttpRequest* request);
    long Fail(const std::string& why);

    ByteSource* source_;
    std::vector<char> buffer_;
    size_t begin_ = 0, end_ = 0;
    bool sourceEnded_ = false;
    State state_ = State::Head;
    uint64_t left_ = 0;  // of the counted body or the chunk
    std::string why_;
};

// The head of an answer: status line, Date-less headers, empty line.
std::string HttpAnswerHead(int status, const char* reason, const char* contentType, size_t length, bool keepAlive);

}  // namespace ipp
