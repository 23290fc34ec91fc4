// The raw print port in a booted machine: jobs are named after their
// data's titles, each job that arrives is one line on standard error, a
// job prints once whole, so a connection still sending holds no other
// job; a connection that stalls ends after the time-out on the platform
// clock (and what it sent prints), one that sends slowly but steadily is
// not cut until the job's time limit (and then nothing of it prints), a
// job the printer does not take resets the connection, and connections
// beyond the limit wait in the listen queue until a place frees.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "host/bridge.h"
#include "host/bridge_print.h"
#include "support/booted_platform.h"
#include "support/eventually.h"
#include "support/loopback_printer.h"
#include "support/open_device_watch.h"

namespace {

std::mutex seenMutex;
std::vector<std::string> printerOpeners;  // the program names printer.device was opened by

BYTE Watch(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    if (std::string(name) == "printer.device") {
        char program[80] = "";
        dos::calls::GetProgramName(nullptr, program, sizeof program);
        std::lock_guard<std::mutex> guard(seenMutex);
        printerOpeners.push_back(program);
    }
    return OpenDeviceWatch::System(self, name, unit, request, flags);
}

// A loopback port nobody listens on right now.
std::string FreePort() {
    std::string port;
    int fd = ListenOnLoopback(&port);
    close(fd);
    return port;
}

class PrintPort : public BootedPlatform {
protected:
    void SetUp() override {
        port_ = FreePort();
        hostConf_ = "[bridge]\nprintport = " + port_ + "\n" + settings_;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        // Before the port's processes start, which open devices too.
        if (watchOpens_) watch_ = std::make_unique<OpenDeviceWatch>(&Watch);
        ASSERT_TRUE(bridge::StartBridge());
        HostProgramReady();
    }
    void TearDown() override {
        for (int fd : clients_) close(fd);
        if (booted_) bridge::StopBridge();
        watch_.reset();
        BootedPlatform::TearDown();
    }

    int Connect() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(port_);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        clients_.push_back(fd);
        return fd;
    }
    static void Send(int fd, const std::string& data) {
        ASSERT_EQ(send(fd, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
    }
    // Whether the port closes the connection: its job has ended. Waits a
    // few seconds of host time at most, as Eventually does.
    static bool SeesEnd(int fd) {
        pollfd wait = {fd, POLLIN, 0};
        char byte;
        return poll(&wait, 1, 5000) == 1 && read(fd, &byte, 1) == 0;
    }
    // Whether the port resets the connection: its job was not taken.
    static bool SeesReset(int fd) {
        pollfd wait = {fd, POLLIN, 0};
        char byte;
        return poll(&wait, 1, 5000) == 1 && read(fd, &byte, 1) == -1 && errno == ECONNRESET;
    }
    static std::string LocalPort(int fd) {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        return std::to_string(ntohs(address.sin_port));
    }
    std::string Printed() const { return Contents("Output/parallel0"); }
    bool PrintedIs(const std::string& data) const {
        return Eventually([&] { return Printed() == data; });
    }
    // A column of the kernel's table of TCP sockets, for the socket at
    // 127.0.0.1 on the port, in `state`, whose other end is at `remote`
    // (or anywhere): the receive queue, which for a listening socket is
    // the connections not yet accepted.
    int ReceiveQueue(const char* state, const std::string& remote = "") const {
        char local[32], peer[32] = "";
        std::snprintf(local, sizeof local, "0100007F:%04X", std::stoi(port_));
        if (!remote.empty()) std::snprintf(peer, sizeof peer, "0100007F:%04X", std::stoi(remote));
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, address, other, st, queues;
            fields >> slot >> address >> other >> st >> queues;
            if (address == local && st == state && (!*peer || other == peer)) {
                return std::stoi(queues.substr(queues.find(':') + 1), nullptr, 16);
            }
        }
        return -1;
    }
    // Connections in the port's listen queue, not yet accepted.
    int Waiting() const { return ReceiveQueue("0A"); }
    // Bytes the client sent on `fd` that the port has not read yet.
    int Unread(int fd) const { return ReceiveQueue("01", LocalPort(fd)); }

    std::string settings_;
    bool watchOpens_ = false;  // record who opens printer.device
    std::unique_ptr<OpenDeviceWatch> watch_;
    std::string port_;
    std::vector<int> clients_;
};

class WatchedPrintPort : public PrintPort {
protected:
    void SetUp() override {
        printerOpeners.clear();
        watchOpens_ = true;
        PrintPort::SetUp();
    }
};

TEST_F(WatchedPrintPort, TitlesNameTheJobsAndEachJobIsOneLine) {
    struct Case {
        std::string data;
        std::string name;
    };
    const Case cases[] = {
        {"\x1b%-12345X@PJL JOB NAME=\"Quarterly Report\"\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n%!PS\nshowpage\n",
         "Quarterly Report"},
        {"%!PS-Adobe-3.0\n%%Title: (Letter to Anna)\n%%EndComments\nshowpage\n", "Letter to Anna"},
        {"%!PS-Adobe-3.0\n%%Title: " + std::string(100, 't') + "\n", std::string(64, 't')},
        {"@PJL JOB NAME=\"Re\x1bport\"\n", "printport"},
        {"plain text, no title\n", "printport"},
    };
    testing::internal::CaptureStderr();
    std::string lines, printed;
    for (const Case& c : cases) {
        int fd = Connect();
        Send(fd, c.data);
        shutdown(fd, SHUT_WR);
        EXPECT_TRUE(SeesEnd(fd)) << c.name;
        printed += c.data;
        lines += "spoolsteward: print port: \"" + c.name + "\", " + std::to_string(c.data.size()) +
                 " bytes, from 127.0.0.1:" + LocalPort(fd) + "\n";
    }
    bridge::StopBridge();  // every job's end has come, its line too
    EXPECT_EQ(testing::internal::GetCapturedStderr(), lines);
    EXPECT_EQ(Printed(), printed);
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    EXPECT_EQ(printerOpeners, names);
}

// The connection still sending holds nothing: the whole job behind it
// prints first.
TEST_F(PrintPort, AnIdleConnectionEndsAfterTheTimeOutAndHoldsNoOtherJob) {
    int idle = Connect();
    Send(idle, "first ");
    ASSERT_TRUE(Eventually([&] { return Waiting() == 0 && Unread(idle) == 0; }));
    int next = Connect();
    Send(next, "second");
    shutdown(next, SHUT_WR);
    ASSERT_TRUE(PrintedIs("second"));
    EXPECT_TRUE(SeesEnd(next));
    AdvanceClock(89, 0);
    Send(idle, "more");
    ASSERT_TRUE(Eventually([&] { return Unread(idle) == 0; }));
    AdvanceClock(90, 0);  // the default, since "more"
    EXPECT_TRUE(SeesEnd(idle));
    EXPECT_TRUE(PrintedIs("secondfirst more"));
}

// A connection still being read for its title ends too, and what it sent
// prints under the port's name; one that sent nothing is no job.
TEST_F(PrintPort, AConnectionIdleBeforeItsTitleEndsAndPrintsWhatCame) {
    const std::string header = "%!PS-Adobe-3.0\n%%Creator: a stalled client\n";
    int silent = Connect();
    int stalled = Connect();
    Send(stalled, header);
    ASSERT_TRUE(Eventually([&] { return Waiting() == 0 && Unread(stalled) == 0; }));  // their time-outs run
    AdvanceClock(90, 0);
    EXPECT_TRUE(SeesEnd(silent));
    EXPECT_TRUE(SeesEnd(stalled));
    EXPECT_TRUE(PrintedIs(header));
}

// The machine's stop ends a connection still being read for its title,
// and no job starts from it or from anything after the stop.
TEST_F(PrintPort, AShutdownEndsConnectionsAndNoJobStartsAfterIt) {
    int fd = Connect();
    Send(fd, "%!PS-Adobe-3.0\n");
    ASSERT_TRUE(Eventually([&] { return Waiting() == 0 && Unread(fd) == 0; }));
    bridge::StopBridge();
    EXPECT_TRUE(SeesReset(fd));
    EXPECT_EQ(Printed(), "");
    int data[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, data), 0);
    bridge::PrintJob job;
    job.dataFd = data[0];
    job.name = "late";
    EXPECT_FALSE(bridge::StartPrintJob(job));
    EXPECT_EQ(send(data[1], "x", 1, MSG_NOSIGNAL), -1) << "the job's end of the data is still open";
    close(data[1]);
}

class SlowPrintPort : public PrintPort {
protected:
    void SetUp() override {
        settings_ = "printport_timeout = 30\nprintport_joblimit = 200\n";
        PrintPort::SetUp();
    }
    // Sends `data` a byte each 20 seconds of platform time, each read
    // before the clock moves.
    void Trickle(int fd, const std::string& data) {
        for (char c : data) {
            Send(fd, std::string(1, c));
            ASSERT_TRUE(Eventually([&] { return Waiting() == 0 && Unread(fd) == 0; }));
            AdvanceClock(20, 0);
        }
    }
};

TEST_F(SlowPrintPort, AConnectionSendingSlowlyButSteadilyIsNotCut) {
    int fd = Connect();
    Trickle(fd, "12345");  // 100 seconds in all, never 30 without data
    Send(fd, "6");
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(SeesEnd(fd));
    EXPECT_TRUE(PrintedIs("123456"));
}

// The job's time limit ends a connection that never stalls; what it sent
// is no whole job, so nothing of it prints, and the client sees a reset.
TEST_F(SlowPrintPort, AConnectionPastTheJobsTimeLimitIsResetAndNothingPrints) {
    testing::internal::CaptureStderr();
    int fd = Connect();
    Trickle(fd, "123456789");  // 180 seconds
    Send(fd, "0");             // so that only the time limit has passed at 200
    ASSERT_TRUE(Eventually([&] { return Unread(fd) == 0; }));
    pollfd wait = {fd, POLLIN, 0};
    EXPECT_EQ(poll(&wait, 1, 0), 0) << "cut before the job's time limit";
    AdvanceClock(20, 0);
    EXPECT_TRUE(SeesReset(fd));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("spoolsteward: print port: dropped \"printport\" from 127.0.0.1:" + LocalPort(fd) +
                          ": the job took longer than the port's time limit"),
              std::string::npos)
        << errors;
    int next = Connect();
    Send(next, "next");
    shutdown(next, SHUT_WR);
    EXPECT_TRUE(SeesEnd(next));
    EXPECT_EQ(Printed(), "next");
}

// A printer that does not take the job (a full disk): the port resets the
// connection instead of closing it, so the client learns of it.
class FullPrintPort : public PrintPort {
protected:
    void SetUp() override {
        settings_ = "[parallel.device]\nunit0 = device:/dev/full\n";
        PrintPort::SetUp();
    }
};

TEST_F(FullPrintPort, AJobNotTakenResetsTheConnection) {
    testing::internal::CaptureStderr();
    int fd = Connect();
    Send(fd, "%!PS\nshowpage\n");
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(SeesReset(fd));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("spoolsteward: print port: dropped \"printport\" from 127.0.0.1:" + LocalPort(fd) +
                          ": the job failed at printer.device"),
              std::string::npos)
        << errors;
}

TEST_F(PrintPort, ConnectionsBeyondTheLimitWaitToBeAccepted) {
    const std::string header = "%!PS-Adobe-3.0\n";  // each waits for the rest of its header
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(Connect());
        Send(held.back(), header);
    }
    ASSERT_TRUE(Eventually([&] { return Waiting() == 0; }));
    int fifth = Connect();
    Send(fifth, "fifth");
    shutdown(fifth, SHUT_WR);
    ASSERT_TRUE(Eventually([&] { return Waiting() == 1; }));
    EXPECT_EQ(Printed(), "");
    shutdown(held[0], SHUT_WR);  // its job prints and ends: the fifth gets its place
    EXPECT_TRUE(PrintedIs(header + "fifth"));
    EXPECT_EQ(Waiting(), 0);
    EXPECT_TRUE(SeesEnd(fifth));
    for (int i = 1; i < 4; ++i) shutdown(held[i], SHUT_WR);
    EXPECT_TRUE(PrintedIs(header + "fifth" + header + header + header));
}

}  // namespace

// A document the printer type cannot print is refused: nothing prints, the
// connection is reset and the line on standard error says why.
TEST_F(PrintPort, ADocumentThePrinterCannotPrintIsRefused) {
    testing::internal::CaptureStderr();
    int fd = Connect();
    Send(fd, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n");
    shutdown(fd, SHUT_WR);
    EXPECT_TRUE(SeesReset(fd));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("spoolsteward: print port: dropped \"printport\" from 127.0.0.1:" + LocalPort(fd) +
                          ": PDF cannot be printed on the generic printer of the printer preferences"),
              std::string::npos)
        << errors;
    EXPECT_EQ(Printed(), "");
}
