// AsyncFile: how writes reach the file system, read-ahead, and the file's
// bytes in the order of the calls.
#include "capture/async_file.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_fixture.h"
#include "intuition/easy_request.h"
#include "support/requester_answers.h"

namespace {

// Every transfer that reaches the file system: a packet's byte count, or
// -n for a direct Write of n bytes.
std::mutex transfersMutex;
std::vector<LONG> transfers;
void (*savedSendPkt)(DOSIFace*, DosPacket*, MsgPort*, MsgPort*) = nullptr;
LONG (*savedWrite)(DOSIFace*, BPTR, CONST_APTR, LONG) = nullptr;

void RecordingSendPkt(DOSIFace* self, DosPacket* packet, MsgPort* port, MsgPort* replyPort) {
    {
        std::lock_guard<std::mutex> guard(transfersMutex);
        transfers.push_back(static_cast<LONG>(packet->dp_Arg3));
    }
    savedSendPkt(self, packet, port, replyPort);
}

LONG RecordingWrite(DOSIFace* self, BPTR file, CONST_APTR buffer, LONG length) {
    {
        std::lock_guard<std::mutex> guard(transfersMutex);
        transfers.push_back(-length);
    }
    return savedWrite(self, file, buffer, length);
}

class AsyncFileTest : public CaptureTest {
protected:
    void Record() {
        transfers.clear();
        auto* iface = reinterpret_cast<Interface*>(IDOS);
        savedSendPkt = reinterpret_cast<decltype(savedSendPkt)>(
            IExec->SetMethod(iface, offsetof(DOSIFace, SendPktMethod), reinterpret_cast<APTR>(RecordingSendPkt)));
        savedWrite = reinterpret_cast<decltype(savedWrite)>(
            IExec->SetMethod(iface, offsetof(DOSIFace, WriteMethod), reinterpret_cast<APTR>(RecordingWrite)));
        recording_ = true;
    }
    void TearDown() override {
        if (recording_) {
            auto* iface = reinterpret_cast<Interface*>(IDOS);
            IExec->SetMethod(iface, offsetof(DOSIFace, SendPktMethod), reinterpret_cast<APTR>(savedSendPkt));
            IExec->SetMethod(iface, offsetof(DOSIFace, WriteMethod), reinterpret_cast<APTR>(savedWrite));
        }
        CaptureTest::TearDown();
    }
    static std::vector<LONG> Transfers() {
        std::lock_guard<std::mutex> guard(transfersMutex);
        return transfers;
    }
    bool recording_ = false;
};

std::string Pattern(size_t size, size_t seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return data;
}

TEST_F(AsyncFileTest, BuffersAreWholeBlocksAndAligned) {
    AsyncFile* file = AsyncOpen("sized", MODE_NEWFILE, 5000);
    ASSERT_NE(file, nullptr);
    EXPECT_GE(file->size, 5000u);
    EXPECT_EQ(file->size % 512, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(file->buffer[0]) % 16, 0u);
    EXPECT_EQ(file->buffer[1], file->buffer[0] + file->size);
    EXPECT_TRUE(file->writing);
    EXPECT_TRUE(AsyncClose(file));
    EXPECT_EQ(AsyncOpen("missing", MODE_OLDFILE, 4096), nullptr);
}

TEST_F(AsyncFileTest, SmallWritesGoOutInPacketsOfWhatTheBufferHolds) {
    Record();
    AsyncFile* file = AsyncOpen("small", MODE_NEWFILE, 4096);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->size, 4096u);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        std::string piece = Pattern(100, static_cast<size_t>(i));
        ASSERT_EQ(AsyncWrite(file, piece.data(), 100), 100);
        expected += piece;
    }
    // 40 writes fill 4000 bytes; the 41st would overflow the buffer.
    EXPECT_EQ(Transfers(), (std::vector<LONG>{4000, 4000}));
    std::string big = Pattern(10000, 99);
    ASSERT_EQ(AsyncWrite(file, big.data(), 10000), 10000);
    expected += big;
    EXPECT_EQ(Transfers(), (std::vector<LONG>{4000, 4000, 2000, -10000}));
    ASSERT_EQ(AsyncWrite(file, "tail", 4), 4);
    EXPECT_TRUE(AsyncClose(file));
    expected += "tail";
    EXPECT_EQ(Transfers(), (std::vector<LONG>{4000, 4000, 2000, -10000, -4}));
    EXPECT_EQ(Spooled("small"), expected);
}

TEST_F(AsyncFileTest, ReadsAheadIntoTheOtherBuffer) {
    std::string content = Pattern(10000, 3);
    std::ofstream(drawer_ / "input", std::ios::binary) << content;
    AsyncFile* file = AsyncOpen("input", MODE_OLDFILE, 4096);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->writing);
    std::string read;
    std::vector<LONG> chunks;
    UBYTE* chunk = nullptr;
    for (LONG n; (n = AsyncRead(file, &chunk)) > 0;) {
        chunks.push_back(n);
        read.append(reinterpret_cast<char*>(chunk), static_cast<size_t>(n));
        EXPECT_TRUE(file->pending);  // the next read is already out
    }
    EXPECT_EQ(chunks, (std::vector<LONG>{4096, 4096, 1808}));
    EXPECT_EQ(read, content);
    EXPECT_TRUE(AsyncClose(file));
}

}  // namespace

namespace {

// A file system that fails a transfer: the requester is answered with
// Cancel, the write that waited for the packet returns 0, and the close
// reports the loss.
TEST_F(AsyncFileTest, FailedTransferIsReported) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    AsyncFile* file = AsyncOpen("/dev/full", MODE_NEWFILE, 4096);
    ASSERT_NE(file, nullptr);
    std::string piece(3000, 'x');
    EXPECT_EQ(AsyncWrite(file, piece.data(), 3000), 3000);  // buffered
    EXPECT_EQ(AsyncWrite(file, piece.data(), 3000), 3000);  // the first buffer goes out
    std::vector<intui::RequesterInfo> seen;
    std::thread answerer([&seen] {
        for (int i = 0; i < 5000 && seen.empty(); ++i) {
            seen = intui::ListRequesters();
            if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!seen.empty()) intui::AnswerRequester(seen[0].id, 0);  // Cancel
    });
    EXPECT_EQ(AsyncWrite(file, piece.data(), 3000), 0);  // and has failed
    answerer.join();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "full: disk is full");
    EXPECT_FALSE(AsyncClose(file));

    file = AsyncOpen("/dev/full", MODE_NEWFILE, 4096);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(AsyncWrite(file, "tail", 4), 4);
    RequesterAnswers answers({0});          // Cancel
    EXPECT_FALSE(AsyncClose(file));         // the last buffer's Write fails
    EXPECT_EQ(answers.Texts().size(), 1u);  // and was offered for Retry
}

}  // namespace

namespace {

// A small job lives only in the buffer until AsyncClose; a disk that
// refuses it then (at once, or after part of it) offers Retry/Cancel as a
// failed packet does. Retry after space was freed stores the whole job.
struct CloseFailureCase {
    ULONG bytesThatFit;
    LONG answer;  // 1 Retry, 0 Cancel
    bool stored;
};

class CloseFailureCases : public AsyncFileTest, public ::testing::WithParamInterface<CloseFailureCase> {};

TEST_P(CloseFailureCases, LastBuffer) {
    const std::string job = Pattern(1000, 5);
    AsyncFile* file = AsyncOpen("small", MODE_NEWFILE, 4096);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(AsyncWrite(file, job.data(), 1000), 1000);
    FailFileWrites(ERROR_DISK_FULL, GetParam().bytesThatFit);
    RequesterAnswers answers({GetParam().answer}, [](size_t) { FailFileWrites(0, 0); });  // space freed
    BOOL closed = AsyncClose(file);
    LONG error = IDOS->IoErr();
    FailFileWrites(0, 0);
    ASSERT_EQ(answers.Texts(), std::vector<std::string>{"small: disk is full"});
    EXPECT_EQ(closed, GetParam().stored);
    if (GetParam().stored) {
        EXPECT_EQ(Spooled("small"), job);
    } else {
        EXPECT_EQ(error, ERROR_DISK_FULL);
        EXPECT_EQ(Spooled("small"), job.substr(0, GetParam().bytesThatFit));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseFailureCases,
                         ::testing::Values(CloseFailureCase{0, 1, true}, CloseFailureCase{300, 1, true},
                                           CloseFailureCase{0, 0, false}, CloseFailureCase{300, 0, false}));

// Buffers near 2^31 would wrap to a small allocation in 32 bits.
TEST_F(AsyncFileTest, BuffersThatCannotBeAllocatedFailTheOpen) {
    for (ULONG size : {2147479553u, 2147483647u, 0xFFFFFFFFu}) {
        EXPECT_EQ(AsyncOpen("huge", MODE_NEWFILE, size), nullptr) << size;
        EXPECT_EQ(IDOS->IoErr(), ERROR_NO_FREE_STORE);
    }
    AsyncFile* file = AsyncOpen("huge", MODE_NEWFILE, 4096);  // the failed opens let go of it
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(AsyncClose(file));
}

}  // namespace
