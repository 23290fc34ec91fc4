// The host sinks: a network printer's TCP port, a printer character device
// (here a FIFO, which takes data the same way) and a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "devices/sinks/character_device_sink.h"
#include "devices/sinks/file_sink.h"
#include "devices/sinks/tcp_sink.h"
#include "platform/dos.h"
#include "support/eventually.h"
#include "support/file_size_limit.h"
#include "support/loopback_printer.h"

namespace {

using sinks::PrinterLines;
using sinks::WriteResult;

std::string FileText(const std::filesystem::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string data = fd >= 0 ? ReadToEnd(fd) : "";
    if (fd >= 0) close(fd);
    return data;
}

// A regular file keeps small writes back until Flush, a write that does
// not fit or Close, and never reorders them; a large write goes straight
// out behind what was held.
TEST(FileSink, HoldsSmallWritesOfARegularFileAndKeepsTheirOrder) {
    auto path = std::filesystem::temp_directory_path() / ("file_sink_" + std::to_string(getpid()));
    std::filesystem::remove(path);
    sinks::FileSink sink(path.string());
    ASSERT_TRUE(sink.Open());
    const UBYTE head[] = "head ";
    EXPECT_EQ(sink.Write(head, 5).written, 5U);
    EXPECT_TRUE(sink.Holds());
    EXPECT_EQ(FileText(path), "");
    sink.Flush();
    EXPECT_FALSE(sink.Holds());
    EXPECT_EQ(FileText(path), "head ");

    std::string large(70000, 'L');
    std::string expected = "head ";
    for (int i = 0; i < 20; ++i) {  // 80 KB of small writes: the buffer fills and goes out on its own
        std::string part(4000, static_cast<char>('a' + i));
        EXPECT_EQ(sink.Write(reinterpret_cast<const UBYTE*>(part.data()), 4000).how, WriteResult::Done);
        expected += part;
    }
    EXPECT_GT(FileText(path).size(), 5U);
    EXPECT_EQ(sink.Write(reinterpret_cast<const UBYTE*>(large.data()), 70000).written, 70000U);
    expected += large;
    EXPECT_EQ(sink.Write(head, 5).written, 5U);
    expected += "head ";
    sink.Close();
    EXPECT_EQ(FileText(path), expected);
    std::filesystem::remove(path);
}

// Data held back that the host then refuses (here: past the file size
// limit) is not lost silently: whatever hands it on fails with the cause,
// be it a Flush, a write that does not fit beside it, or the Close.
TEST(FileSink, AHeldPieceTheHostRefusesFailsWhereItGoesOut) {
    enum class Out { Flush, Write, Close };
    auto path = std::filesystem::temp_directory_path() / ("file_sink_limit_" + std::to_string(getpid()));
    const std::string part(4000, 'p');
    const auto* data = reinterpret_cast<const UBYTE*>(part.data());
    for (Out out : {Out::Flush, Out::Write, Out::Close}) {
        std::filesystem::remove(path);
        sinks::FileSink sink(path.string());
        ASSERT_TRUE(sink.Open());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sink.Write(data, 4000).how, WriteResult::Done);
        WriteResult result;
        {
            FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.Set());
            if (out == Out::Flush) result = sink.Flush();
            if (out == Out::Close) result = sink.Close();
            for (int i = 0; out == Out::Write && i < 20 && result.how == WriteResult::Done; ++i) {
                result = sink.Write(data, 4000);
            }
        }
        EXPECT_EQ(result.how, WriteResult::Failed) << int(out);
        EXPECT_EQ(result.cause, ERROR_OBJECT_TOO_LARGE) << int(out);
        EXPECT_FALSE(sink.Holds()) << int(out);
        EXPECT_EQ(sink.Close().how, WriteResult::Done) << int(out);
    }
    std::filesystem::remove(path);
}

TEST(FileSink, WritesANonRegularFileAtOnce) {
    sinks::FileSink sink("/dev/null");
    ASSERT_TRUE(sink.Open());
    const UBYTE data[] = "x";
    EXPECT_EQ(sink.Write(data, 1).written, 1U);
    EXPECT_FALSE(sink.Holds());
    sink.Close();
}

TEST(TcpSink, EachOpenPeriodIsOneConnectionWithItsData) {
    std::string port;
    int listener = ListenOnLoopback(&port);
    sinks::TcpSink sink("127.0.0.1", port);
    for (const std::string job : {"first job", "second job"}) {
        ASSERT_TRUE(sink.Open());
        std::string received;
        std::thread printer([&] {
            int connection = accept(listener, nullptr, nullptr);
            received = ReadToEnd(connection);  // ends when the sink closes
            close(connection);
        });
        EXPECT_TRUE(sink.Query().selected);
        WriteResult result = sink.Write(reinterpret_cast<const UBYTE*>(job.data()), static_cast<ULONG>(job.size()));
        EXPECT_EQ(result.how, WriteResult::Done);
        EXPECT_EQ(result.written, job.size());
        sink.Close();
        printer.join();
        EXPECT_EQ(received, job);
    }
    close(listener);
}

// A printer that does not answer (its port's backlog is full) leaves the
// connection attempt hanging; the status query answers at once all the
// same, and the attempt goes on beside it: once the printer answers, the
// period's write goes out on that connection.
TEST(TcpSink, AStatusQueryAnswersAtOnceWhileThePrinterDoesNotAnswer) {
    std::string port;
    int listener = ListenOnLoopback(&port, 0);
    int filler = ConnectToLoopback(port);  // fills the backlog
    sinks::TcpSink sink("127.0.0.1", port);
    ASSERT_TRUE(sink.Open());
    // A query that waited for the printer would take the connect time-out;
    // two seconds only bound a failing run, a passing one never waits.
    auto query = std::async(std::launch::async, [&] { return sink.Query(); });
    ASSERT_EQ(query.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_TRUE(query.get().selected);  // nothing is known against it yet

    std::string received;
    std::thread printer([&] {
        close(accept(listener, nullptr, nullptr));  // the filler: now the printer answers
        int connection = accept(listener, nullptr, nullptr);
        received = ReadToEnd(connection);
        close(connection);
    });
    WriteResult result = sink.Write(reinterpret_cast<const UBYTE*>("late"), 4);
    EXPECT_EQ(result.how, WriteResult::Done);
    EXPECT_EQ(sink.Close().how, WriteResult::Done);
    printer.join();
    EXPECT_EQ(received, "late");
    close(filler);
    close(listener);
}

// A refused connection makes the printer off line; a printer that comes
// back is on line again once an open period's attempt reached it, and no
// query waits for that attempt.
TEST(TcpSink, RefusedConnectionIsOffLineUntilAnAttemptReachesThePrinter) {
    std::string port;
    close(ListenOnLoopback(&port));  // nobody listens there any more
    sinks::TcpSink sink("127.0.0.1", port);
    ASSERT_TRUE(sink.Open());
    std::thread aborter([&] { sink.Abort(); });
    WriteResult result = sink.Write(reinterpret_cast<const UBYTE*>("x"), 1);
    aborter.join();
    EXPECT_EQ(result.how, WriteResult::Aborted);
    EXPECT_EQ(result.written, 0u);
    EXPECT_EQ(sink.Close().how, WriteResult::Done);
    sink.Rearm();
    ASSERT_TRUE(sink.Open());
    EXPECT_TRUE(Eventually([&] { return !sink.Query().selected; }));
    sink.Close();

    int listener = ListenOnLoopback(&port);
    ASSERT_GE(listener, 0);
    std::thread printer([&] { close(accept(listener, nullptr, nullptr)); });
    ASSERT_TRUE(sink.Open());
    EXPECT_TRUE(Eventually([&] { return sink.Query().selected; }));
    printer.join();
    sink.Close();
    close(listener);
}

TEST(CharacterDeviceSink, WritesAndCountsAsReadyWithoutDriverStatus) {
    std::string fifo = std::filesystem::temp_directory_path() / ("spoolsteward-lp-" + std::to_string(getpid()));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    sinks::CharacterDeviceSink sink(fifo);
    ASSERT_TRUE(sink.Open());
    PrinterLines lines = sink.Query();
    EXPECT_TRUE(lines.selected);
    EXPECT_FALSE(lines.busy);
    // More than the FIFO holds: the write waits for the reader, as for a
    // printer that takes its time.
    std::string data(1 << 20, 'p');
    std::string received;
    std::thread printer([&] {
        fcntl(reader, F_SETFL, 0);
        received = ReadToEnd(reader);
    });
    WriteResult result = sink.Write(reinterpret_cast<const UBYTE*>(data.data()), static_cast<ULONG>(data.size()));
    EXPECT_EQ(result.how, WriteResult::Done);
    sink.Close();
    printer.join();
    EXPECT_EQ(received.size(), data.size());
    close(reader);
    unlink(fifo.c_str());
    sinks::CharacterDeviceSink missing("/nonexistent/lp0");
    EXPECT_FALSE(missing.Open());
}

TEST(CharacterDeviceSink, LpStatusByte) {
    struct Case {
        int status;
        bool busyLine;
        bool selected, busy, paperOut;
    };
    const int ready = LP_PSELECD | LP_PERRORP | LP_PBUSY;
    const Case cases[] = {
        {ready, true, true, false, false},
        {ready & ~LP_PBUSY, true, true, true, false},    // BUSY asserted (read inverted)
        {ready & ~LP_PBUSY, false, true, false, false},  // a USB printer has no BUSY line
        {ready & ~LP_PSELECD, true, false, false, false},
        {ready | LP_POUTPA, false, true, false, true},
        {ready & ~LP_PERRORP, false, true, true, false},  // in error: takes no data
    };
    for (const Case& c : cases) {
        PrinterLines lines = sinks::DecodeLpStatus(c.status, c.busyLine);
        EXPECT_EQ(lines.selected, c.selected) << c.status;
        EXPECT_EQ(lines.busy, c.busy) << c.status;
        EXPECT_EQ(lines.paperOut, c.paperOut) << c.status;
    }
}

}  // namespace
