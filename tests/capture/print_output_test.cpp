// The spool server's print half: job files to the output devices, with
// progress, pause, stop, the printer state test and the form feed.
#include "capture/print_output.h"

#include <cstring>

#include "capture_fixture.h"
#include "core/settings.h"
#include "devices/sinks/simulated_printer.h"
#include "platform/parallel.h"

namespace {

using sinks::SimulatedPrinterState;

// The test plays the main program: it sends control messages to the server and takes the notices
// that come back at port_. Job files are mostly written straight into the drawer, so that printing
// is tested apart from spooling.
class PrintOutputTest : public CaptureTest {
protected:
    void SetUp() override {
        // Unit 0 of each device is a simulated printer whose line the cases can switch. Parallel
        // unit 1 is a plain file, which completes a write at once. usbprinter.device answers no
        // device query, so the server has to tell its type in another way.
        hostConf_ =
            "[parallel.device]\nunit0 = simulated:Output/par0\nunit1 = file:Output/par1\n"
            "[serial.device]\nunit0 = simulated:Output/ser0\n"
            "[usbprinter.device]\ndevicequery = no\nunit0 = simulated:Output/usb0\n";
        CaptureTest::SetUp();
        // Turns the form feed, the state check and the device type off; a case switches on just
        // what it needs.
        std::memset(settings, 0, sizeof(settings));
        // The second argument shows up as the chunk size: prints go out in pieces of at most 4096
        // bytes.
        MakeDevice(2, 4096);
    }
    void TearDown() override {
        // The device type option holds a pointer, so no value of it is left for the next test.
        std::memset(settings, 0, sizeof(settings));
        CaptureTest::TearDown();
    }

    // Replaces the whole state of the device's unit 0: everything but the line goes back to its
    // default.
    static void SetLine(const char* device, SimulatedPrinterState::Line line) {
        SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState(device, 0, state));
    }

    // No spool unit writes this file, so no SPM_NEWFILE or SPM_FILEDONE comes for it, and the
    // first notice of a print is its first progress.
    void MakeJob(const std::string& name, const std::string& content) { StoreHostFile(drawer_ / name, content); }

    // Sends `command` for unit 0 and waits for its reply; returns the
    // reply's flag.
    WORD Send(UWORD command, const char* fileName, const char* deviceName = PARALLELNAME, LONG deviceUnit = 0,
              WORD flag = 0) {
        // The 0 is the spool unit that handles the command; deviceUnit is the output device's
        // unit. A reply flag of 0 to SPM_PRINT means that the print was accepted, 1 that it was
        // refused. For SPM_PAUSE the flag sent is 1 to pause and 0 to resume.
        return Control(command, 0, fileName, deviceName, deviceUnit, flag);
    }

    // Takes and replies notices until one with `command` came; all of them
    // are added to seen_.
    SpoolMessage WaitNotice(UWORD command) {
        for (;;) {
            Message* message = IExec->GetMsg(port_);
            if (!message) {
                // WaitPort leaves the message in the port, so the loop goes round to fetch it with
                // GetMsg.
                IExec->WaitPort(port_);
                continue;
            }
            // Copied before the reply, because after that the message belongs to the sender again.
            SpoolMessage notice = *reinterpret_cast<SpoolMessage*>(message);
            IExec->ReplyMsg(message);
            seen_.push_back(notice);
            if (notice.command == command) return notice;
        }
    }

    // Counts only what WaitNotice has taken; notices fetched with TakeNotices do not get into
    // seen_.
    size_t Count(UWORD command) const {
        return std::count_if(seen_.begin(), seen_.end(), [&](const SpoolMessage& m) { return m.command == command; });
    }

    std::string Output(const std::string& name) const { return Contents("Output/" + name); }

    static std::string Data(size_t size) {
        std::string data(size, '\0');
        // The second term shifts the pattern by one every 251 bytes, so it does not repeat every
        // 256. Byte 0 is 0 and byte 4096 is 28672 + 16, cut to 16, so chunks that are swapped or
        // sent twice show up in the comparison.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
        return data;
    }

    std::vector<SpoolMessage> seen_;
};

TEST_F(PrintOutputTest, AFileGoesOutByteForByteWithProgressPerChunk) {
    const std::string data = Data(10000);
    MakeJob("sw000Letter", data);
    ASSERT_EQ(Send(SPM_PRINT, "sw000Letter"), 0);
    SpoolMessage done = WaitNotice(SPM_PRINTDONE);
    EXPECT_STREQ(done.fileName, "sw000Letter");
    EXPECT_EQ(done.unit, 0);
    EXPECT_EQ(Output("par0"), data);
    // 10000 bytes go out as 4096, 4096 and 1808, and each notice carries the running total. The
    // done notice follows as the fourth entry of seen_.
    ASSERT_EQ(Count(SPM_PROGRESS), 3u);  // 4096, 8192, 10000
    EXPECT_EQ(seen_[1].count, 8192u);
    EXPECT_EQ(seen_[2].count, 10000u);
    EXPECT_EQ(DrawerFiles(), std::vector<std::string>{"sw000Letter"});  // the engine disposes of it
}

// A file sink is written in the server's own task and is done at once;
// the server must still serve its other messages between two chunks, not
// only once the print has ended.
TEST_F(PrintOutputTest, APrintToADeviceDoneAtOnceLeavesTheServerFreeBetweenChunks) {
    // 8 MB are 2048 chunks, enough for the print to be still under way when the pause arrives.
    const std::string data = Data(8 << 20);
    MakeJob("sw000big", data);
    ASSERT_EQ(Send(SPM_PRINT, "sw000big", PARALLELNAME, 1), 0);
    // Send returns when the server has replied. A server that wrote the whole file before looking
    // at its control port would reply only after the done notice was queued, and the loop below
    // would find it.
    Send(SPM_PAUSE, "sw000big", PARALLELNAME, 1, 1);
    ULONG printed = 0;
    bool done = false;
    for (const SpoolMessage& notice : TakeNotices()) {
        done = done || notice.command == SPM_PRINTDONE;
        // Ends up as the last progress before the pause took hold.
        if (notice.command == SPM_PROGRESS) printed = notice.count;
    }
    EXPECT_FALSE(done);
    EXPECT_LT(printed, data.size());
    Send(SPM_PAUSE, "sw000big", PARALLELNAME, 1, 0);
    // Waits only if the done notice has not been taken above, since it comes once and a second
    // wait would not end.
    if (!done) WaitNotice(SPM_PRINTDONE);
    EXPECT_EQ(Output("par1"), data);
}

TEST_F(PrintOutputTest, RefusedWhenDeviceOrFileIsMissing) {
    MakeJob("sw000a", "x");
    EXPECT_EQ(Send(SPM_PRINT, "sw000a", "nosuch.device"), 1);
    EXPECT_EQ(Send(SPM_PRINT, "sw000b"), PRINT_FILE_GONE);  // no such spool file: it can never print
    // the device was closed again: the next print opens it
    ASSERT_EQ(Send(SPM_PRINT, "sw000a"), 0);
    WaitNotice(SPM_PRINTDONE);
    EXPECT_EQ(Output("par0"), "x");
}

TEST_F(PrintOutputTest, AutoFormFeedIsOneByteAfterTheLastChunk) {
    settings[OPT_AUTOFF] = 1;
    const std::string data = Data(5000);
    MakeJob("sw000a", data);
    ASSERT_EQ(Send(SPM_PRINT, "sw000a"), 0);
    WaitNotice(SPM_PRINTDONE);
    // The comparison covers the whole output: a form feed after the first 4096 bytes as well as
    // after the last 904 would fail it.
    EXPECT_EQ(Output("par0"), data + "\f");
}

TEST_F(PrintOutputTest, AStoppedPrintGetsNoFormFeedAndNoDoneNotice) {
    settings[OPT_AUTOFF] = 1;
    // With the first chunk held back, the print is certain to be unfinished when the abort
    // arrives. The line may go back on only after that.
    SetLine(PARALLELNAME, SimulatedPrinterState::OffLine);  // the first chunk stays at the printer
    MakeJob("sw000a", Data(9000));
    ASSERT_EQ(Send(SPM_PRINT, "sw000a"), 0);
    EXPECT_EQ(Send(SPM_ABORTPRINT, "sw000other"), 0);  // not what is printing: nothing happens
    // The other spelling still stops the job, because the names are compared ignoring case.
    Send(SPM_ABORTPRINT, "SW000A");
    SetLine(PARALLELNAME, SimulatedPrinterState::OnLine);
    // the unit is free again, and nothing of the stopped job follows
    MakeJob("sw000b", "next");
    ASSERT_EQ(Send(SPM_PRINT, "sw000b"), 0);
    SpoolMessage done = WaitNotice(SPM_PRINTDONE);
    EXPECT_STREQ(done.fileName, "sw000b");
    EXPECT_EQ(Count(SPM_PRINTDONE), 1u);
    std::string output = Output("par0");
    ASSERT_GE(output.size(), 5u);
    EXPECT_EQ(output.substr(output.size() - 5), "next\f");
    // Data itself contains the form feed's value, first at index 148 (148 * 7 = 1036, cut to 12).
    // One in the whole output therefore also means that this byte of the stopped job never came
    // out.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\f'), 1);
    // At most the one chunk that was at the printer, plus "next" and its form feed.
    EXPECT_LE(output.size(), 4096u + 5u);
}

TEST_F(PrintOutputTest, PauseLetsTheChunkFinishAndResumeSendsTheNext) {
    SetLine(PARALLELNAME, SimulatedPrinterState::OffLine);
    const std::string data = Data(20000);
    MakeJob("sw000a", data);
    ASSERT_EQ(Send(SPM_PRINT, "sw000a"), 0);
    Send(SPM_PAUSE, "sw000a", PARALLELNAME, 0, 1);
    SetLine(PARALLELNAME, SimulatedPrinterState::OnLine);
    // The pause does not take back the chunk already sent: it completes once the printer is on
    // line and is reported as usual.
    EXPECT_EQ(WaitNotice(SPM_PROGRESS).count, 4096u);
    Send(SPM_PAUSE, "sw000a", PARALLELNAME, 0, 1);  // the server has seen everything before this
    EXPECT_EQ(Output("par0"), data.substr(0, 4096));
    EXPECT_EQ(IExec->GetMsg(port_), nullptr);  // no further chunk, no notice
    Send(SPM_PAUSE, "sw000a", PARALLELNAME, 0, 0);
    WaitNotice(SPM_PRINTDONE);
    EXPECT_EQ(Output("par0"), data);
}

// One printer state and the answer expected to SPM_PRINT. deviceType is the text of the device
// type option, or null for none; flag is 0 for accepted and 1 for refused.
struct StateCase {
    const char* device;
    SimulatedPrinterState::Line line;
    bool checkState;
    const char* deviceType;
    WORD flag;
};

class PrinterStateCases : public PrintOutputTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PrinterStateCases, Refusal) {
    const StateCase& c = GetParam();
    settings[OPT_CHKSTATE] = c.checkState;
    // The settings are integers, and a text option keeps its pointer in one. The texts are
    // literals and stay valid for the whole run.
    settings[OPT_DEVICETYPE] = reinterpret_cast<intptr_t>(c.deviceType);
    SetLine(c.device, c.line);
    MakeJob("sw000a", "data");
    ASSERT_EQ(Send(SPM_PRINT, "sw000a", c.device), c.flag);
    if (c.flag == 0) {
        // An accepted print may be held at a printer that is off line, as in the row without the
        // state check. It has to go on line or the done notice would not come.
        SetLine(c.device, SimulatedPrinterState::OnLine);
        WaitNotice(SPM_PRINTDONE);
    }
}

using L = SimulatedPrinterState::Line;
// The first two rows differ only in the check: off line is refused with it and accepted without
// it. The other rows keep it on. For usbprinter.device the type option is tried as unset, "Serial"
// and "Parallel", because neither a query nor the name gives the type.
INSTANTIATE_TEST_SUITE_P(Cases, PrinterStateCases,
                         ::testing::Values(StateCase{PARALLELNAME, L::OffLine, true, nullptr, 1},
                                           StateCase{PARALLELNAME, L::OffLine, false, nullptr, 0},
                                           StateCase{PARALLELNAME, L::Busy, true, nullptr, 1},
                                           StateCase{PARALLELNAME, L::OnLine, true, nullptr, 0},
                                           StateCase{SERIALNAME, L::OffLine, true, nullptr, 1},
                                           StateCase{SERIALNAME, L::Busy, true, nullptr, 1},
                                           StateCase{SERIALNAME, L::PaperOut, true, nullptr, 1},
                                           StateCase{SERIALNAME, L::OnLine, true, nullptr, 0},
                                           // no device query: the name has neither "par" nor "ser"
                                           StateCase{"usbprinter.device", L::OffLine, true, nullptr, 1},
                                           StateCase{"usbprinter.device", L::OnLine, true, nullptr, 0},
                                           StateCase{"usbprinter.device", L::OnLine, true, "Serial", 0},
                                           StateCase{"usbprinter.device", L::Busy, true, "Parallel", 1}));

TEST_F(PrintOutputTest, APrintFollowsTheSpoolFileTheUnitIsStillWriting) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    const std::string data = Data(30000);
    // The first write creates the file, so there is a name to print while the unit still has it
    // open.
    ASSERT_EQ(Write(request, data.substr(0, 1000)), 0);
    SpoolMessage created = WaitNotice(SPM_NEWFILE);
    ASSERT_EQ(Send(SPM_PRINT, created.fileName), 0);
    // Ten writes, from offset 1000 to 28000; the last holds the remaining 2000 bytes. The print
    // has to wait at the end of the file for more instead of taking it for the end of the job.
    for (size_t at = 1000; at < data.size(); at += 3000) ASSERT_EQ(Write(request, data.substr(at, 3000)), 0);
    Close(request);
    WaitNotice(SPM_PRINTDONE);
    EXPECT_EQ(Output("par0"), data);
    // progress only once the size is known, after the writer closed
    auto fileDone =
        std::find_if(seen_.begin(), seen_.end(), [](const SpoolMessage& m) { return m.command == SPM_FILEDONE; });
    ASSERT_NE(fileDone, seen_.end());
    // WaitNotice was the only one to take notices here, so seen_ holds them all in the order they
    // came.
    EXPECT_TRUE(std::none_of(seen_.begin(), fileDone, [](const SpoolMessage& m) { return m.command == SPM_PROGRESS; }));
}

TEST_F(PrintOutputTest, AFileThatGrewAfterItsEndWasReadIsReadAgain) {
    SetLine(PARALLELNAME, SimulatedPrinterState::OffLine);
    MakeJob("sw000a", "first part ");
    // 11 bytes fit in one chunk, so the server has read up to the end of the file while the
    // printer holds them.
    ASSERT_EQ(Send(SPM_PRINT, "sw000a"), 0);  // the whole file is at the printer
    // The temporary stream closes at the end of the statement, so the added text is in the file
    // before the printer goes on line and the server looks for more.
    std::ofstream(drawer_ / "sw000a", std::ios::binary | std::ios::app) << "second part";
    SetLine(PARALLELNAME, SimulatedPrinterState::OnLine);
    WaitNotice(SPM_PRINTDONE);
    EXPECT_EQ(Output("par0"), "first part second part");
}

}  // namespace
