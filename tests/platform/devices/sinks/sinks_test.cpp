// The host sinks: a network printer's TCP port, a printer character device
// (here a FIFO, which takes data the same way) and a file.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "devices/sinks/character_device_sink.h"
#include "devices/sinks/file_sink.h"
#include "devices/sinks/tcp_sink.h"

namespace {

using sinks::PrinterLines;
using sinks::WriteResult;

// A listening loopback socket on a free port.
int Listen(std::string* port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 4);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    *port = std::to_string(ntohs(address.sin_port));
    return fd;
}

std::string ReadToEnd(int fd) {
    std::string data;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<size_t>(n));
    return data;
}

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
// limit) is not lost silently: the next write fails.
TEST(FileSink, AHeldPieceTheHostRefusesFailsTheNextWrite) {
    auto path = std::filesystem::temp_directory_path() / ("file_sink_limit_" + std::to_string(getpid()));
    std::filesystem::remove(path);
    sinks::FileSink sink(path.string());
    ASSERT_TRUE(sink.Open());
    std::string part(4000, 'p');
    for (int i = 0; i < 3; ++i) sink.Write(reinterpret_cast<const UBYTE*>(part.data()), 4000);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 1000;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    sink.Flush();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(sink.Write(reinterpret_cast<const UBYTE*>(part.data()), 4000).how, WriteResult::Failed);
    EXPECT_EQ(sink.Write(reinterpret_cast<const UBYTE*>(part.data()), 4000).how, WriteResult::Done);
    sink.Close();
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
    int listener = Listen(&port);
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

TEST(TcpSink, RefusedConnectionIsOffLineAndAWaitingWriteCanBeAborted) {
    std::string port;
    close(Listen(&port));  // nobody listens there any more
    sinks::TcpSink sink("127.0.0.1", port);
    ASSERT_TRUE(sink.Open());
    EXPECT_FALSE(sink.Query().selected);
    std::thread aborter([&] { sink.Abort(); });
    WriteResult result = sink.Write(reinterpret_cast<const UBYTE*>("x"), 1);
    aborter.join();
    EXPECT_EQ(result.how, WriteResult::Aborted);
    EXPECT_EQ(result.written, 0u);
    sink.Close();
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
