// printer.device: writes reach the port device of the printer preferences;
// the port is opened in the client's task for the task "printer.device";
// one client at a time; abort; refused commands; the port's close result
// reaches the client.
#include "devices/printer/printer_device.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "devices/sinks/simulated_printer.h"
#include "platform/printer.h"
#include "port_fixture.h"
#include "support/full_disk_device.h"
#include "support/open_device_watch.h"

namespace {

using sinks::SimulatedPrinterState;

// Runs printer.device inside a booted platform and judges it by what its port device puts into the
// Output files and by the error fields that come back in the client's request. Each test writes
// printer.prefs if it needs another port, opens the device with request_, writes, and closes. Text
// goes from the client's request through the printer device to a parallel, serial or full-disk
// port. The preferences have to be written before OpenDevice, because the open picks the port.
// Files are compared after CloseDevice, which ends the period and closes the port.
class PrinterDevice : public PortFixture {
protected:
    void SetUp() override {
        // Two units differ from the defaults: parallel unit 1 is a simulated printer whose line
        // state a test can set, and serial unit 2 writes to a file that can be compared.
        Boot("[parallel.device]\nunit1 = simulated\n[serial.device]\nunit2 = file:Output/serial2\n");
        request_ = NewRequest<IOStdReq>();
    }
    // The request goes while the platform is still up. By then a test must have closed the device
    // and have no write out on the request.
    void TearDown() override {
        IExec->DeleteIORequest(Io(request_));
        PortFixture::TearDown();
    }
    void Preferences(const std::string& text) { WriteContents("Env/Sys/printer.prefs", text); }
    IORequest* Req() { return Io(request_); }

    IOStdReq* request_ = nullptr;
};

// The generic printer knows no printer commands: text reaches the port
// without them, raw data as it is. A length of -1 is a text up to its
// NUL, which stays behind.
TEST_F(PrinterDevice, TextAndRawDataReachTheDefaultPort) {
    // actual counts the bytes taken from the client, not those that reach the port. The first text
    // is 4 + 4 + 1 = 9 bytes, and the port gets 5 of them because the 4-byte escape sequence is
    // dropped.
    const struct {
        UWORD command;
        const char* data;
        ULONG length;
        ULONG actual;
        std::string port;
    } cases[] = {
        {CMD_WRITE, "text\x1b[0m\n", 9, 9, "text\n"},      {CMD_WRITE, "plain", 0xFFFFFFFF, 5, "plain"},
        {CMD_WRITE, "bo\x1b[1mld", 0xFFFFFFFF, 8, "bold"}, {CMD_WRITE, "", 0xFFFFFFFF, 0, ""},
        {PRD_RAWWRITE, "\x1b[0mraw", 7, 7, "\x1b[0mraw"},  {PRD_RAWWRITE, "\x1b[0mraw", 0xFFFFFFFF, 7, "\x1b[0mraw"},
    };
    std::string port;  // the port's file grows by each case's bytes
    for (const auto& c : cases) {
        ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        EXPECT_EQ(Write(Req(), c.data, c.length, c.command), 0) << c.data;
        EXPECT_EQ(request_->io_Actual, c.actual) << c.data;
        IExec->CloseDevice(Req());
        port += c.port;
        EXPECT_EQ(Contents("Output/parallel0"), port) << c.data;
    }
}

// The preferences change between opens without a new boot, so each open has to read them afresh.
TEST_F(PrinterDevice, PreferencesChooseThePort) {
    Preferences("port serial\nunit 2\n");
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    EXPECT_EQ(Write(Req(), "serial", 6), 0);
    IExec->CloseDevice(Req());
    EXPECT_EQ(Contents("Output/serial2"), "serial");
    Preferences("device nosuch.dev\n");  // no such device: nothing opens
    EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), IOERR_OPENFAIL);
    Preferences("port parallel\nunit 5\n");  // no such unit
    EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), IOERR_OPENFAIL);
    // Empty preferences bring back the default port, so the next open can fail only because of its
    // own unit number, 1.
    Preferences("");
    EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 1, Req(), 0), IOERR_OPENFAIL);
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);  // a failed open left the device free
    IExec->CloseDevice(Req());
}

// What an interception of OpenDevice sees of printer.device's opens.
struct SeenOpen {
    std::string name;
    std::string opener;
    std::string replyTask;
};
// Global because Watch is passed as a plain function and cannot capture a test's locals.
std::vector<SeenOpen> seen;

// Notes the open before passing it on, so an open made from within another one is listed after it.
// The real open still takes place, and its result goes back to the caller.
BYTE Watch(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    // The task signalled by the request's reply port is the one the open is made for. It can
    // differ from the calling task, which FindTask(nullptr) gives.
    auto* replyTask = static_cast<Task*>(request->io_Message.mn_ReplyPort->mp_SigTask);
    seen.push_back({name, IExec->FindTask(nullptr)->tc_Node.ln_Name, replyTask ? replyTask->tc_Node.ln_Name : ""});
    return OpenDeviceWatch::System(self, name, unit, request, flags);
}

TEST_F(PrinterDevice, ThePortIsOpenedOncePerPeriodByTheClientForTheTaskPrinterDevice) {
    seen.clear();
    {
        OpenDeviceWatch watch(&Watch);
        for (int period = 0; period < 2; ++period) {
            ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
            // Two writes in each period tell an open per period from an open per write: the latter
            // would leave 2 * (1 + 2) = 6 entries instead of 4.
            Write(Req(), "a", 1);
            Write(Req(), "b", 1);
            IExec->CloseDevice(Req());
        }
    }
    // Each period: the client's open of printer.device, then the port's.
    ASSERT_EQ(seen.size(), 4u);
    for (int i : {1, 3}) {
        EXPECT_EQ(seen[i].name, "parallel.device");
        EXPECT_EQ(seen[i].opener, "test");
        EXPECT_EQ(seen[i].replyTask, "printer.device");
    }
    EXPECT_EQ(Contents("Output/parallel0"), "abab");
}

TEST_F(PrinterDevice, ASecondClientWaitsUntilTheFirstHasClosed) {
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    Write(Req(), "first-", 6);
    // Atomic because the second task sets the flags while the test's task reads them.
    std::atomic<bool> secondOpened{false};
    std::atomic<bool> secondDone{false};
    Start("second", [&] {
        // The second client needs its own port, since a message port signals the task that created
        // it.
        MsgPort* port = IExec->CreateMsgPort();
        auto* request = IExec->CreateIORequest(port, sizeof(IOStdReq));
        // Blocks here until the first client closes.
        if (IExec->OpenDevice(PRINTERNAME, 0, request, 0) == 0) {
            secondOpened = true;
            Write(request, "second", 6);
            IExec->CloseDevice(request);
        }
        IExec->DeleteIORequest(request);
        IExec->DeleteMsgPort(port);
        // Set last: the task uses the test's locals by reference, so the test must not end before
        // its work is done.
        secondDone = true;
    });
    // Only once the second client is known to be waiting does the check that it has not opened
    // prove anything.
    EXPECT_TRUE(Eventually([&] { return printer::OpensWaiting(Req()->io_Device) == 1; }));
    EXPECT_FALSE(secondOpened);
    Write(Req(), "job", 3);
    IExec->CloseDevice(Req());
    EXPECT_TRUE(Eventually([&] { return secondDone.load(); }));
    EXPECT_TRUE(secondOpened);
    EXPECT_EQ(Contents("Output/parallel0"), "first-jobsecond");
}

// Waiting would never end here: the close that frees the device could come only from the task that
// is waiting.
TEST_F(PrinterDevice, ASecondOpenByTheSameClientFailsInsteadOfWaitingForItself) {
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    IOStdReq* again = NewRequest<IOStdReq>();
    EXPECT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Io(again), 0), IOERR_OPENFAIL);
    // The refused open must not disturb the period that is already running.
    EXPECT_EQ(Write(Req(), "still mine", 10), 0);
    IExec->CloseDevice(Req());
    EXPECT_EQ(Contents("Output/parallel0"), "still mine");
    IExec->DeleteIORequest(Io(again));
}

TEST_F(PrinterDevice, AbortStopsAWriteThePrinterDoesNotTake) {
    Preferences("unit 1\n");
    SimulatedPrinterState offline;
    offline.line = SimulatedPrinterState::OffLine;
    ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 1, offline));
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    IOStdReq* waiting = NewRequest<IOStdReq>();
    // A copy of the opened request carries its device and unit, so a second write can be out
    // without a second open.
    std::memcpy(waiting, request_, sizeof *waiting);
    // request_ is sent first and occupies the port, which leaves the copy queued behind it. The
    // two aborts below thus cover both places a write can be in.
    for (IOStdReq* request : {request_, waiting}) SendWrite(Io(request), "stuck", 5);
    IExec->AbortIO(Io(waiting));
    EXPECT_EQ(IExec->WaitIO(Io(waiting)), IOERR_ABORTED);
    // CheckIO gives null while a request is out, so aborting the queued write has left the one at
    // the port alone.
    EXPECT_TRUE(Eventually([&] { return IExec->CheckIO(Req()) == nullptr; }));
    IExec->AbortIO(Req());
    EXPECT_EQ(IExec->WaitIO(Req()), IOERR_ABORTED);
    IExec->CloseDevice(Req());
    IExec->DeleteIORequest(Io(waiting));
    EXPECT_EQ(Contents("Output/parallel1"), "");
}

// Writes sent while one is at the port wait for it and go out in the
// order they came; a close aborts what is still out.
class PrinterDeviceQueue : public PrinterDevice {
protected:
    void SetUp() override {
        PrinterDevice::SetUp();
        Preferences("unit 1\n");
        SetLine(SimulatedPrinterState::OffLine);  // the first write stays at the port
        ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        for (int i = 0; i < 6; ++i) {
            auto* request = NewRequest<IOStdReq>();
            std::memcpy(request, request_, sizeof *request);
            // The commands alternate, so the order has to hold across text and raw writes alike.
            // The last one, "six", is raw with length -1 and ends at its NUL.
            Prepare(Io(request), i % 2 ? PRD_RAWWRITE : CMD_WRITE, texts_[i],
                    i == 5 ? 0xFFFFFFFF : ULONG(strlen(texts_[i])));
            IExec->SendIO(Io(request));
            writes_.push_back(request);
        }
    }
    // The requests must be finished before they are deleted, so each test waits for all six.
    void TearDown() override {
        for (IOStdReq* request : writes_) IExec->DeleteIORequest(Io(request));
        PrinterDevice::TearDown();
    }
    // Starts from a default state on each call, so nothing but the line differs between calls.
    static void SetLine(SimulatedPrinterState::Line line) {
        SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 1, state));
    }

    const char* texts_[6] = {"one ", "two ", "three ", "four ", "five ", "six"};
    std::vector<IOStdReq*> writes_;
};

TEST_F(PrinterDeviceQueue, WritesGoOutOneAfterTheOtherInTheirOrder) {
    for (IOStdReq* request : writes_) EXPECT_EQ(IExec->CheckIO(Io(request)), nullptr);
    SetLine(SimulatedPrinterState::OnLine);
    for (size_t i = 0; i < writes_.size(); ++i) {
        EXPECT_EQ(IExec->WaitIO(Io(writes_[i])), 0) << i;
        // For the last write this is 3, the length found, not the -1 that was sent.
        EXPECT_EQ(writes_[i]->io_Actual, strlen(texts_[i])) << i;
    }
    IExec->CloseDevice(Req());
    EXPECT_EQ(Contents("Output/parallel1"), "one two three four five six");
}

TEST_F(PrinterDeviceQueue, CloseAbortsTheWritesStillOut) {
    IExec->AbortIO(Io(writes_[2]));  // one taken back from the queue first
    EXPECT_EQ(IExec->WaitIO(Io(writes_[2])), IOERR_ABORTED);
    IExec->CloseDevice(Req());
    for (IOStdReq* request : writes_) {
        // Checked without polling: the aborted writes have to be back by the time CloseDevice
        // returns.
        EXPECT_NE(IExec->CheckIO(Io(request)), nullptr);
        EXPECT_EQ(IExec->WaitIO(Io(request)), IOERR_ABORTED);
        EXPECT_EQ(request->io_Actual, 0u);
    }
    EXPECT_EQ(Contents("Output/parallel1"), "");
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);  // the device is free again
    IExec->CloseDevice(Req());
}

TEST_F(PrinterDevice, CloseTellsWhatThePortSaidOfThePeriodsData) {
    Preferences("device fulldisk.device\nunit 0\n");
    struct Case {
        UQUAD room;
        BYTE error;
        ULONG cause;
    };
    // Ten bytes fit into a room of 100 but not into 4. The second close therefore reports an
    // abort, with the disk error as its cause.
    const Case cases[] = {{100, 0, 0}, {4, IOERR_ABORTED, ERROR_DISK_FULL}};
    for (const Case& c : cases) {
        FullDiskDevice full(c.room);
        ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
        Write(Req(), "ten bytes.", 10);  // leaves io_Actual 10 when taken
        IExec->CloseDevice(Req());
        EXPECT_EQ(request_->io_Error, c.error) << c.room;
        // The close overwrites the count the write left: after a good period io_Actual is 0 rather
        // than 10, after a failed one it holds the cause.
        EXPECT_EQ(request_->io_Actual, c.cause) << c.room;
    }
}

TEST_F(PrinterDevice, CommandsOfOtherDriversAreRefused) {
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, Req(), 0), 0);
    for (UWORD command : {PRD_PRTCOMMAND, CMD_RESET, CMD_READ}) {
        request_->io_Command = command;
        // DoIO waits for the reply and returns its error. The same request serves all three
        // commands, so a refusal must leave it usable.
        EXPECT_EQ(IExec->DoIO(Req()), IOERR_NOCMD) << command;
    }
    IExec->CloseDevice(Req());
}

}  // namespace
