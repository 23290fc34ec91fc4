// The IPP printer's HTTP reader on what clients send, good and bad: each
// request is read or refused, and a body gives its bytes or fails, never
// more than it holds.
#include "host/ipp_http.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/memory_source.h"

namespace {

// Feeds raw bytes from memory through the HTTP reader and checks how far it gets. A request's head
// is read first and gives one of four answers: a request, a bad one, a failure or the end of the
// connection. Only after a request is its body drawn, in pieces, until it ends or fails. The later
// tests cover the limit on header lines and a connection that carries one request after another.
struct HttpCase {
    const char* name;
    std::string bytes;
    ipp::HttpRead read;
    std::string body;  // what the body gives, when read
    bool bodyFails;    // the body ends in a failure
};

class HttpRequests : public ::testing::TestWithParam<HttpCase> {};

TEST_P(HttpRequests, AreReadOrRefused) {
    const HttpCase& c = GetParam();
    MemorySource source(c.bytes);
    ipp::HttpReader reader(&source);
    ipp::HttpRequest request;
    ASSERT_EQ(reader.ReadRequest(&request), c.read) << reader.Why();
    // Without a request there is no body to draw, so the body fields of such a case go unused.
    if (c.read != ipp::HttpRead::Request) return;
    std::string body;
    // Smaller than some of the bodies, so that they take several calls: "helloabc" has eight bytes
    // and needs at least two.
    char buffer[5];
    long n;
    while ((n = reader.ReadBody(buffer, sizeof buffer)) > 0) body.append(buffer, static_cast<size_t>(n));
    // The loop ends on zero at the body's proper end and on a negative number at a failure. The
    // bytes that came before a failure are still compared below.
    EXPECT_EQ(n < 0, c.bodyFails) << reader.Why();
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(reader.BodyEnded(), !c.bodyFails);
}

// The blank line that ends the headers is left out, so each case can add its own headers and must
// close them itself.
const std::string kPost = "POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\n";

// In Counted, a length of 5 leaves "world" unread. In Chunked, sizes 5 and 3 give "hello" and
// "abc", while the extension after the semicolon and the trailer line stay out of the body. Chunk
// sizes are hexadecimal, so the size in ChunkSizeTooLong is 2 to the 60th.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpRequests,
    ::testing::Values(
        HttpCase{"Counted", kPost + "Content-Length: 5\r\n\r\nhelloworld", ipp::HttpRead::Request, "hello", false},
        HttpCase{"Chunked", kPost + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;x=y\r\nabc\r\n0\r\nT: 1\r\n\r\n",
                 ipp::HttpRead::Request, "helloabc", false},
        HttpCase{"NoBody", "GET / HTTP/1.0\r\n\r\n", ipp::HttpRead::Request, "", false},
        HttpCase{"NoHttp", "HELLO\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"HttpTwo", "POST / HTTP/2.0\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"NegativeLength", kPost + "Content-Length: -5\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"HugeLength", kPost + "Content-Length: 9999999999999999999999\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"TwoLengths", kPost + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"CountedAndChunked", kPost + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
                 ipp::HttpRead::Bad, "", false},
        HttpCase{"OtherCoding", kPost + "Transfer-Encoding: gzip\r\n\r\n", ipp::HttpRead::Bad, "", false},
        HttpCase{"LineTooLong", kPost + "X: " + std::string(9000, 'x') + "\r\n\r\n", ipp::HttpRead::Failed, "", false},
        HttpCase{"HeaderCut", kPost + "Content-Len", ipp::HttpRead::Failed, "", false},
        HttpCase{"ClosedAtOnce", "", ipp::HttpRead::End, "", false},
        HttpCase{"BodyCut", kPost + "Content-Length: 50\r\n\r\nshort", ipp::HttpRead::Request, "short", true},
        HttpCase{"ChunkSizeNoNumber", kPost + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", ipp::HttpRead::Request, "",
                 true},
        HttpCase{"ChunkSizeTooLong", kPost + "Transfer-Encoding: chunked\r\n\r\n1000000000000000\r\n",
                 ipp::HttpRead::Request, "", true},
        HttpCase{"ChunkWithoutItsEnd", kPost + "Transfer-Encoding: chunked\r\n\r\n2\r\nabXY", ipp::HttpRead::Request,
                 "ab", true},
        HttpCase{"ChunksThatNeverEnd", kPost + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n", ipp::HttpRead::Request,
                 "ab", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestHeads, TooManyHeaderLinesAreRefused) {
    std::string bytes = kPost;
    // The loop runs up to and including the limit, so these lines alone are one more than allowed,
    // besides the Content-Type line already there.
    for (int i = 0; i <= ipp::kMaxHeaderLines; ++i) bytes += "X-" + std::to_string(i) + ": 1\r\n";
    MemorySource source(bytes + "\r\n", 4096);
    ipp::HttpReader reader(&source);
    ipp::HttpRequest request;
    EXPECT_EQ(reader.ReadRequest(&request), ipp::HttpRead::Bad);
}

// Two requests on one connection, each with its body; the second asks
// for the connection to close.
TEST(HttpRequestHeads, RequestsFollowOnOneConnection) {
    MemorySource source(kPost + "Content-Length: 2\r\nExpect: 100-continue\r\n\r\nab" + kPost +
                        "Connection: close\r\nContent-Length: 1\r\n\r\nc");
    ipp::HttpReader reader(&source);
    ipp::HttpRequest request;
    ASSERT_EQ(reader.ReadRequest(&request), ipp::HttpRead::Request);
    EXPECT_TRUE(request.expectContinue);
    // HTTP/1.1 keeps a connection open unless a header says otherwise; the second request does.
    EXPECT_TRUE(request.keepAlive);
    EXPECT_EQ(request.contentType, "application/ipp");
    // The two body bytes must be taken off first, or the next request line would begin with
    // "abPOST".
    EXPECT_TRUE(reader.SkipBody(10));
    ASSERT_EQ(reader.ReadRequest(&request), ipp::HttpRead::Request);
    EXPECT_FALSE(request.keepAlive);
    char c = 0;
    EXPECT_EQ(reader.ReadBody(&c, 1), 1);
    EXPECT_EQ(c, 'c');
    // Bytes that run out between two requests are an ordinary end; within a header they are a
    // failure, as in HeaderCut.
    EXPECT_EQ(reader.ReadRequest(&request), ipp::HttpRead::End);
}

}  // namespace
