// The port devices when their sinks fail: a write the sink could not do
// fails its request and the rest of the open period, CloseDevice tells the
// period's fate, and a sink that cannot be set up is reported at start and
// its unit does not open.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/dos.h"
#include "platform/parallel.h"
#include "platform/serial.h"
#include "port_fixture.h"
#include "support/file_size_limit.h"
#include "support/loopback_printer.h"

namespace {

class PortSinkFailure : public PortFixture {
protected:
    void SetUp() override {}  // each test boots with a host.conf of its own
    void BootWith(const std::string& hostConf) {
        Boot(hostConf);
        par_ = NewRequest<IOExtPar>();
    }
    void TearDown() override {
        if (par_) IExec->DeleteIORequest(Io(par_));
        PortFixture::TearDown();
    }

    struct Print {
        ULONG taken = 0;      // bytes the requests that succeeded took
        int failed = 0;       // requests that failed
        bool gapless = true;  // no request succeeded after one failed
    };

    // Prints `total` bytes in requests of `chunk`, one after the other, as a
    // spooler does: each sent, then waited for.
    Print PrintInChunks(ULONG total, ULONG chunk) {
        std::string data(chunk, 'j');
        Print print;
        for (ULONG sent = 0; sent < total; sent += chunk) {
            SendWrite(Io(par_), data.data(), chunk);
            if (IExec->WaitIO(Io(par_)) != 0) {
                ++print.failed;
            } else {
                print.gapless = print.gapless && print.failed == 0;
                print.taken += par_->IOPar.io_Actual;
            }
        }
        return print;
    }

    IOExtPar* par_ = nullptr;
};

// A printer that closes the connection after 1 MiB of a 20 MiB job: the
// rest of the period's writes fail, the close says the job was not taken,
// no second connection carries the job's rest, and the next open period
// connects anew and sends its job from the beginning.
TEST_F(PortSinkFailure, APrinterThatDropsTheConnectionFailsThePeriodAndTheNextConnectsAnew) {
    std::string port;
    int listener = ListenOnLoopback(&port);
    BootWith("[parallel.device]\nunit1 = tcp:127.0.0.1:" + port + "\n");
    std::string first, after;
    std::thread printer([&] {
        int connection = accept(listener, nullptr, nullptr);
        first = ReadToEnd(connection, 1 << 20);
        close(connection);                                // with data unread: the connection is reset
        connection = accept(listener, nullptr, nullptr);  // the next one, whoever makes it
        after = ReadToEnd(connection);
        close(connection);
    });
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Io(par_), 0), 0);
    Print print = PrintInChunks(20 << 20, 64 << 10);
    IExec->CloseDevice(Io(par_));
    EXPECT_EQ(par_->IOPar.io_Error, IOERR_ABORTED);
    EXPECT_EQ(par_->IOPar.io_Actual, 0u);
    EXPECT_GT(print.failed, 0);
    EXPECT_TRUE(print.gapless);
    EXPECT_LT(print.taken, ULONG(20 << 20));
    // The test's own connection is the next the printer gets.
    int wake = ConnectToLoopback(port);
    fcntl(wake, F_SETFL, 0);
    EXPECT_EQ(send(wake, "wake", 4, MSG_NOSIGNAL), 4);
    close(wake);
    printer.join();
    EXPECT_EQ(first.size(), size_t(1) << 20);
    EXPECT_EQ(after, "wake");

    std::string second;
    std::thread again([&] {
        int connection = accept(listener, nullptr, nullptr);
        second = ReadToEnd(connection);
        close(connection);
    });
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Io(par_), 0), 0);
    EXPECT_EQ(Write(Io(par_), "whole job", 9), 0);
    IExec->CloseDevice(Io(par_));
    again.join();
    EXPECT_EQ(par_->IOPar.io_Error, 0);
    EXPECT_EQ(par_->IOPar.io_Actual, 0u);
    EXPECT_EQ(second, "whole job");
    close(listener);
}

// A file sink on a full disk (a file size limit): whether the data goes
// out request by request (large ones), in held pieces (small ones) or only
// at the close (the last held piece), the period fails from the first
// refusal on and the close tells so, with the cause.
TEST_F(PortSinkFailure, AFileSinkOnAFullDiskFailsTheRestOfThePeriodAndTheClose) {
    BootWith("[parallel.device]\nunit1 = file:Output/large\nunit2 = file:Output/small\nunit3 = file:Output/last\n");
    struct Case {
        ULONG unit;
        const char* file;
        ULONG total, chunk, limit;
        bool writeFails;
    };
    const Case cases[] = {{1, "Output/large", 4 << 20, 64 << 10, 1 << 20, true},
                          {2, "Output/small", 4 << 20, 4000, 1 << 20, true},
                          {3, "Output/last", 12000, 4000, 1000, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, c.unit, Io(par_), 0), 0);
        Print print;
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Set());
            print = PrintInChunks(c.total, c.chunk);
            IExec->CloseDevice(Io(par_));
        }
        EXPECT_EQ(par_->IOPar.io_Error, IOERR_ABORTED) << c.file;
        EXPECT_EQ(par_->IOPar.io_Actual, ULONG(ERROR_OBJECT_TOO_LARGE)) << c.file;
        EXPECT_TRUE(print.gapless) << c.file;
        if (c.writeFails) {
            EXPECT_GT(print.failed, 0) << c.file;
        }
        EXPECT_LE(Contents(c.file).size(), c.limit) << c.file;
    }
    // The next period starts afresh.
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 3, Io(par_), 0), 0);
    EXPECT_EQ(Write(Io(par_), "fits", 4), 0);
    IExec->CloseDevice(Io(par_));
    EXPECT_EQ(par_->IOPar.io_Error, 0);
}

// Sinks that cannot be set up are reported at start and their units fail
// to open, unit 0 too: never does their data go to another sink. A printer
// that merely does not answer is no such sink.
TEST_F(PortSinkFailure, ASinkThatCannotBeSetUpIsReportedAtStartAndItsUnitDoesNotOpen) {
    std::string closed;
    close(ListenOnLoopback(&closed));
    testing::internal::CaptureStderr();
    BootWith(
        "[parallel.device]\nunit0 = tcp:nowhere\nunit1 = tcp:nowhere.invalid:9100\n"
        "unit2 = device:/nonexistent/lp0\nunit3 = tcp:127.0.0.1:" +
        closed + "\n[serial.device]\nunit0 = nosuchsink\n");
    std::string reports = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* device;
        ULONG unit;
        const char* report;  // NULL: none
        BYTE opened;
    };
    const Case cases[] = {
        {PARALLELNAME, 0, "host.conf: [parallel.device] unit0: \"tcp:nowhere\" names no sink", IOERR_OPENFAIL},
        {PARALLELNAME, 1, "host.conf: [parallel.device] unit1: \"nowhere.invalid:9100\" does not resolve",
         IOERR_OPENFAIL},
        {PARALLELNAME, 2, "host.conf: [parallel.device] unit2: /nonexistent/lp0 cannot be opened", IOERR_OPENFAIL},
        {PARALLELNAME, 3, nullptr, 0},
        {SERIALNAME, 0, "host.conf: [serial.device] unit0: \"nosuchsink\" names no sink", IOERR_OPENFAIL},
    };
    for (const Case& c : cases) {
        if (c.report) {
            EXPECT_NE(reports.find(c.report), std::string::npos) << c.report << "\n" << reports;
        }
        EXPECT_EQ(IExec->OpenDevice(c.device, c.unit, Io(par_), 0), c.opened) << c.device << c.unit;
        if (c.opened == 0) IExec->CloseDevice(Io(par_));
    }
    EXPECT_EQ(reports.find("unit3"), std::string::npos) << reports;
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/parallel0"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Output/serial0"));
}

}  // namespace
