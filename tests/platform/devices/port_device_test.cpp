// The port devices: units on host sinks, asynchronous writes, the status
// and device queries, abort, and the devices host.conf adds.
#include "devices/port/port_device.h"

#include <cstring>

#include "devices/sinks/simulated_printer.h"
#include "platform/parallel.h"
#include "platform/serial.h"
#include "port_fixture.h"

namespace {

using sinks::SimulatedPrinterState;

// Holds one parallel and one serial request for the tests to open. Unit 1 of both devices is a
// simulated printer whose line a test can change; the other units that open, apart from the
// usbprinter one, write to files.
class PortDevice : public PortFixture {
protected:
    void SetUp() override {
        // Unit 0 of the parallel and serial devices is not named here, so the tests that use it
        // rely on its default file. The quiet device refuses the device query, and the broken one
        // names a sink that does not exist, so that it is known but cannot be opened.
        Boot(
            "[parallel.device]\nunit1 = simulated\nunit2 = file:Output/second\n"
            "[serial.device]\nunit1 = simulated\n"
            "[usbprinter.device]\nunit0 = simulated\n"
            "[quiet.device]\ntype = serial\ndevicequery = no\nunit0 = file:Output/quiet\n"
            "[broken.device]\nunit0 = nowhere:at/all\n");
        par_ = NewRequest<IOExtPar>();
        ser_ = NewRequest<IOExtSer>();
    }
    void TearDown() override {
        // The requests are deleted before the base class takes down the machine they were made in.
        IExec->DeleteIORequest(Par());
        IExec->DeleteIORequest(Ser());
        PortFixture::TearDown();
    }
    // Replaces the unit's whole state, so a rate set earlier goes back to 0 unless it is given
    // again.
    static void SetLine(const char* device, ULONG unit, SimulatedPrinterState::Line line, ULONG rate = 0) {
        SimulatedPrinterState state;
        state.line = line;
        state.bytesPerSecond = rate;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState(device, unit, state));
    }
    IORequest* Par() { return reinterpret_cast<IORequest*>(par_); }
    IORequest* Ser() { return reinterpret_cast<IORequest*>(ser_); }

    IOExtPar* par_ = nullptr;
    IOExtSer* ser_ = nullptr;
};

TEST_F(PortDevice, UnitZeroAppendsEachOpenPeriodToItsFile) {
    for (const char* text : {"first ", "second"}) {
        ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 0, Par(), 0), 0);
        EXPECT_EQ(Write(Par(), text, strlen(text)), 0);
        // The count is that of this write alone, 6 in both rounds, although the file grows to 12
        // bytes.
        EXPECT_EQ(par_->IOPar.io_Actual, strlen(text));
        IExec->CloseDevice(Par());
    }
    EXPECT_EQ(Contents("Output/parallel0"), "first second");
    ASSERT_EQ(IExec->OpenDevice(SERIALNAME, 0, Ser(), 0), 0);
    EXPECT_EQ(Write(Ser(), "s", 1), 0);
    IExec->CloseDevice(Ser());
    EXPECT_EQ(Contents("Output/serial0"), "s");
}

// A file unit is written in the sender's task, so a write is done when
// BeginIO returns (a DoIO stays quick); under Forbid the writer task does
// it after the Permit. The file may keep a stream's data back for a
// moment, but a request its sender waits for has its data in the file
// when it returns, and a sent one arrives without a close once no further
// request comes.
TEST_F(PortDevice, AFileUnitWritesInTheSendersTaskAndHandsTheDataOnSoon) {
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 2, Par(), 0), 0);
    SendWrite(Par(), "sent ", 5);
    // Checked right after sending and without waiting: the request is done already, as the
    // sender's own task wrote it.
    EXPECT_NE(IExec->CheckIO(Par()), nullptr);
    EXPECT_EQ(IExec->WaitIO(Par()), 0);
    // Nobody has waited for this data to reach the file, so it may come a moment later and has to
    // be polled for.
    EXPECT_TRUE(Eventually([&] { return Contents("Output/second") == "sent "; }));

    EXPECT_EQ(Write(Par(), "waited ", 7), 0);
    // The flag is still set, so the write ended without a reply message. The file can then be read
    // at once, without polling.
    EXPECT_TRUE(par_->IOPar.io_Flags & IOF_QUICK);
    EXPECT_EQ(Contents("Output/second"), "sent waited ");

    // Forbid keeps the writer task from running, so the request is certain to be pending when it
    // is checked. After the Permit it may finish at any moment, and the check would prove nothing.
    IExec->Forbid();
    SendWrite(Par(), "forbidden", 9);
    EXPECT_EQ(IExec->CheckIO(Par()), nullptr);
    IExec->Permit();
    EXPECT_EQ(IExec->WaitIO(Par()), 0);
    EXPECT_EQ(par_->IOPar.io_Actual, 9U);
    IExec->CloseDevice(Par());
    EXPECT_EQ(Contents("Output/second"), "sent waited forbidden");
}

TEST_F(PortDevice, AUnitHasOneOpenerAndUnknownUnitsDoNotOpen) {
    // A second request stands for a second opener. It is reused for every failing open below,
    // because a failed open leaves nothing to close.
    IOExtPar* second = NewRequest<IOExtPar>();
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 2, Par(), 0), 0);
    EXPECT_EQ(IExec->OpenDevice(PARALLELNAME, 2, Io(second), 0), ParErr_DevBusy);
    IExec->CloseDevice(Par());
    EXPECT_EQ(IExec->OpenDevice(PARALLELNAME, 2, Io(second), 0), 0);
    IExec->CloseDevice(Io(second));
    // Three kinds of failure with one error: a unit that is not configured, a unit whose sink does
    // not exist, and a name with a capital letter, since OpenDevice tells upper from lower case.
    EXPECT_EQ(IExec->OpenDevice(PARALLELNAME, 3, Io(second), 0), IOERR_OPENFAIL);
    EXPECT_EQ(IExec->OpenDevice("broken.device", 0, Io(second), 0), IOERR_OPENFAIL);
    EXPECT_EQ(IExec->OpenDevice("Parallel.device", 0, Io(second), 0), IOERR_OPENFAIL);
    IExec->DeleteIORequest(Io(second));
}

TEST_F(PortDevice, WriteIsAsynchronousAndWaitsForThePrinter) {
    // Off line, the printer cannot take the page before the checks are made, so they do not depend
    // on timing.
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::OffLine);
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Par(), 0), 0);
    Prepare(Par(), CMD_WRITE, "page", 4);
    par_->IOPar.io_Flags = IOF_QUICK;
    IExec->BeginIO(Par());  // quick asked for, but a write always replies
    // The cleared flag tells the sender that a reply will come, so it must wait for the request
    // before using it again.
    EXPECT_FALSE(par_->IOPar.io_Flags & IOF_QUICK);
    EXPECT_EQ(IExec->CheckIO(Par()), nullptr);
    EXPECT_EQ(Contents("Output/parallel1"), "");
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::OnLine);
    EXPECT_EQ(IExec->WaitIO(Par()), 0);
    EXPECT_EQ(Contents("Output/parallel1"), "page");
    IExec->CloseDevice(Par());
}

TEST_F(PortDevice, StatusQueryFollowsThePrinter) {
    struct Case {
        SimulatedPrinterState::Line line;
        UBYTE parallel;
        UWORD serial;
    };
    // The serial status reads the other way round: a printer that is ready gives 0, and DSR and
    // CTS are set when something is wrong. On the parallel side a ready printer sets IOPTF_PARSEL,
    // and one without paper is busy too.
    const Case cases[] = {
        {SimulatedPrinterState::OnLine, IOPTF_PARSEL, 0},
        {SimulatedPrinterState::OffLine, 0, IO_STATF_DSR},
        {SimulatedPrinterState::Busy, IOPTF_PARSEL | IOPTF_PARBUSY, IO_STATF_CTS},
        {SimulatedPrinterState::PaperOut, IOPTF_PARSEL | IOPTF_PARBUSY | IOPTF_PAPEROUT, IO_STATF_DSR | IO_STATF_CTS},
    };
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Par(), 0), 0);
    ASSERT_EQ(IExec->OpenDevice(SERIALNAME, 1, Ser(), 0), 0);
    for (const Case& c : cases) {
        SetLine(PARALLELNAME, 1, c.line);
        SetLine(SERIALNAME, 1, c.line);
        par_->IOPar.io_Command = PDCMD_QUERY;
        EXPECT_EQ(IExec->DoIO(Par()), 0);
        EXPECT_EQ(par_->io_Status, c.parallel) << c.line;
        ser_->IOSer.io_Command = SDCMD_QUERY;
        EXPECT_EQ(IExec->DoIO(Ser()), 0);
        EXPECT_EQ(ser_->io_Status, c.serial) << c.line;
    }
    IExec->CloseDevice(Par());
    IExec->CloseDevice(Ser());
}

TEST_F(PortDevice, DeviceQueryTellsTheKindUnlessConfiguredNotTo) {
    struct Case {
        const char* device;
        BYTE error;
        UWORD type;
    };
    const Case cases[] = {{PARALLELNAME, 0, NSDEVTYPE_PARALLEL},
                          {SERIALNAME, 0, NSDEVTYPE_SERIAL},
                          {"usbprinter.device", 0, NSDEVTYPE_PARALLEL},
                          {"quiet.device", IOERR_NOCMD, 0}};
    for (const Case& c : cases) {
        // The serial request is used for all devices, which works because the query needs only the
        // standard part with data, length and actual count.
        ASSERT_EQ(IExec->OpenDevice(c.device, 0, Ser(), 0), 0) << c.device;
        NSDeviceQueryResult result{};
        Prepare(Ser(), NSCMD_DEVICEQUERY, &result, sizeof result);
        EXPECT_EQ(IExec->DoIO(Ser()), c.error) << c.device;
        if (c.error == 0) {
            EXPECT_EQ(ser_->IOSer.io_Actual, sizeof result);
            EXPECT_EQ(result.SizeAvailable, sizeof result);
            EXPECT_EQ(result.DeviceType, c.type) << c.device;
            ASSERT_NE(result.SupportedCommands, nullptr);
            // The list ends with a zero, so a caller can walk it without knowing how many commands
            // there are.
            EXPECT_EQ(result.SupportedCommands[0], CMD_WRITE);
            EXPECT_EQ(result.SupportedCommands[1], PDCMD_QUERY);
            EXPECT_EQ(result.SupportedCommands[2], NSCMD_DEVICEQUERY);
            EXPECT_EQ(result.SupportedCommands[3], 0);
        }
        IExec->CloseDevice(Ser());
    }
}

TEST_F(PortDevice, DeviceQueryIntoTheShortRecordLeavesOutTheCommandList) {
    ASSERT_EQ(IExec->OpenDevice(SERIALNAME, 0, Ser(), 0), 0);
    // The length of the record up to the command list pointer, the shortest that a query accepts.
    const ULONG header = offsetof(NSDeviceQueryResult, SupportedCommands);
    struct Case {
        ULONG length;
        BYTE error;
        ULONG size;
    };
    // Exactly the short length works without the list, one byte less is refused, and the full
    // length brings the list. The result starts zeroed, so the refused query is also seen to have
    // written nothing.
    for (const Case& c : {Case{header, 0, header}, Case{header - 1, IOERR_BADLENGTH, 0},
                          Case{sizeof(NSDeviceQueryResult), 0, sizeof(NSDeviceQueryResult)}}) {
        NSDeviceQueryResult result{};
        Prepare(Ser(), NSCMD_DEVICEQUERY, &result, c.length);
        EXPECT_EQ(IExec->DoIO(Ser()), c.error) << c.length;
        EXPECT_EQ(ser_->IOSer.io_Actual, c.size) << c.length;
        EXPECT_EQ(result.SizeAvailable, c.size) << c.length;
        EXPECT_EQ(result.DeviceType, c.error ? 0 : NSDEVTYPE_SERIAL) << c.length;
        EXPECT_EQ(result.SupportedCommands != nullptr, c.size == sizeof result) << c.length;
    }
    // The length is still the full one of the last round, so the error can only come from the
    // missing buffer.
    ser_->IOSer.io_Data = nullptr;
    EXPECT_EQ(IExec->DoIO(Ser()), IOERR_BADLENGTH);
    IExec->CloseDevice(Ser());
}

TEST_F(PortDevice, SimulatedPrinterCanStopAnsweringTheDeviceQuery) {
    SimulatedPrinterState state;
    state.answersDeviceQuery = false;
    // The state belongs to the unit and can be set before the device is opened.
    ASSERT_TRUE(sinks::SetSimulatedPrinterState("usbprinter.device", 0, state));
    EXPECT_FALSE(sinks::SetSimulatedPrinterState(PARALLELNAME, 0, state));  // a file, not a simulated printer
    ASSERT_EQ(IExec->OpenDevice("usbprinter.device", 0, Par(), 0), 0);
    NSDeviceQueryResult result{};
    Prepare(Par(), NSCMD_DEVICEQUERY, &result, sizeof result);
    EXPECT_EQ(IExec->DoIO(Par()), IOERR_NOCMD);
    par_->IOPar.io_Command = PDCMD_QUERY;
    EXPECT_EQ(IExec->DoIO(Par()), 0);  // the status query still answers
    IExec->CloseDevice(Par());
}

TEST_F(PortDevice, EachUnitTellsWhereItPrintsAndHowItsPrinterIs) {
    SetLine("parallel.device", 1, SimulatedPrinterState::PaperOut);
    SetLine("serial.device", 1, SimulatedPrinterState::OffLine);
    struct Case {
        const char* device;
        ULONG unit;
        const char* text;  // NULL: no such unit
    };
    const Case cases[] = {
        {"parallel.device", 0, "file Output/parallel0: on line"},
        {"parallel.device", 1, "simulated: on line, busy, paper out"},
        {"PARALLEL.DEVICE", 2, "file Output/second: on line"},
        {"serial.device", 1, "simulated: off line"},
        {"broken.device", 0, "nowhere at/all: off line"},  // a unit without a sink takes nothing
        {"parallel.device", 7, nullptr},
        {"nosuch.device", 0, nullptr},
    };
    for (const Case& c : cases) {
        std::string text;
        // Describing needs no open: no unit is opened in this test. The device name is matched
        // whatever its case, unlike in OpenDevice, and the text is looked at only for a unit that
        // was found.
        bool found = port::DescribePortUnit(c.device, c.unit, &text);
        EXPECT_EQ(found, c.text != nullptr) << c.device << " " << c.unit;
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST_F(PortDevice, OtherCommandsAreRefused) {
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 0, Par(), 0), 0);
    // DoIO returns for each of them, so a refused command is still finished properly and the unit
    // can take the next one.
    for (UWORD command : {CMD_RESET, CMD_READ, CMD_FLUSH, CMD_CLEAR}) {
        par_->IOPar.io_Command = command;
        EXPECT_EQ(IExec->DoIO(Par()), IOERR_NOCMD) << command;
    }
    IExec->CloseDevice(Par());
}

TEST_F(PortDevice, MinusOneLengthWritesTheTextWithItsNul) {
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 0, Par(), 0), 0);
    // All bits set is a length of -1, which means up to the end of the text. The NUL is sent
    // along, so "abc" counts as 4 bytes.
    EXPECT_EQ(Write(Par(), "abc", 0xFFFFFFFF), 0);
    EXPECT_EQ(par_->IOPar.io_Actual, 4u);
    IExec->CloseDevice(Par());
    EXPECT_EQ(Contents("Output/parallel0"), std::string("abc", 4));
}

TEST_F(PortDevice, AbortTakesBackWaitingAndRunningWrites) {
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::OffLine);
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Par(), 0), 0);
    IOExtPar* second = NewRequest<IOExtPar>();
    // Copying the opened request lets the second one share its device and unit, since the unit
    // would refuse another open. The reply port is then set explicitly, so that its reply can be
    // waited for.
    std::memcpy(second, par_, sizeof *second);
    second->IOPar.io_Message.mn_ReplyPort = port_;
    for (IOExtPar* request : {par_, second}) SendWrite(Io(request), "lost", 4);
    // The later request is aborted first. The other way round the first would make room, and the
    // second would be running and no longer waiting.
    IExec->AbortIO(Io(second));  // still waiting behind the first
    EXPECT_EQ(IExec->WaitIO(Io(second)), IOERR_ABORTED);
    IExec->AbortIO(Par());  // being written to the off-line printer
    EXPECT_EQ(IExec->WaitIO(Par()), IOERR_ABORTED);
    EXPECT_EQ(par_->IOPar.io_Actual, 0u);
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::OnLine);
    // The unit must still work after both aborts, and the file may hold this write alone.
    EXPECT_EQ(Write(Par(), "kept", 4), 0);
    IExec->CloseDevice(Par());
    EXPECT_EQ(Contents("Output/parallel1"), "kept");
    IExec->DeleteIORequest(Io(second));
}

TEST_F(PortDevice, CloseAbortsWhatThePrinterDidNotTake) {
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::Busy);
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Par(), 0), 0);
    SendWrite(Par(), "never", 5);
    IExec->CloseDevice(Par());
    // Read straight after the close and before WaitIO, so the close itself must have ended the
    // request.
    EXPECT_EQ(par_->IOPar.io_Error, IOERR_ABORTED);
    // Takes the reply off the port, so the request is no longer queued there when TearDown deletes
    // it.
    IExec->WaitIO(Par());
    EXPECT_EQ(Contents("Output/parallel1"), "");
}

TEST_F(PortDevice, SlowPrinterTakesItsRateOfPlatformTime) {
    SetLine(PARALLELNAME, 1, SimulatedPrinterState::OnLine, 100);  // 10 bytes per tenth of a second
    ASSERT_EQ(IExec->OpenDevice(PARALLELNAME, 1, Par(), 0), 0);
    std::string data(30, 'x');
    SendWrite(Par(), data.data(), 30);
    // The first piece goes out while the clock stands still; no other may follow until the clock
    // is moved.
    EXPECT_TRUE(Eventually([&] { return Contents("Output/parallel1").size() == 10; }));
    EXPECT_EQ(IExec->CheckIO(Par()), nullptr);  // the rest waits for the clock
    // Each piece waits a tenth of a second of platform time, after the last
    // too; the clock moves in small steps until the write is done.
    UQUAD advanced = 0;
    EXPECT_TRUE(Eventually([&] {
        // Looks before it moves the clock, so that no time is added once the write is done.
        if (IExec->CheckIO(Par())) return true;
        AdvanceClock(0, 10000);
        advanced += 10000;
        return false;
    }));
    // Thirty bytes are three pieces of 10, each followed by 100000 microseconds, which makes
    // 300000 in all. Without the wait after the last piece, 200000 would do.
    EXPECT_GE(advanced, 300000u);
    EXPECT_EQ(Contents("Output/parallel1"), data);
    EXPECT_EQ(IExec->WaitIO(Par()), 0);
    IExec->CloseDevice(Par());
}

TEST(SimulatedPrinterWords, ParseAndDescribe) {
    SimulatedPrinterState state;
    // The words add up in one state, each changing its own part and leaving the others alone.
    for (const char* word : {"busy", "slow=250", "noquery"}) EXPECT_TRUE(sinks::ApplyStateWord(word, &state)) << word;
    EXPECT_EQ(sinks::DescribeState(state), "busy slow=250 noquery");
    // Refused are the empty word, a missing, a negative and a too large number, wrong case and an
    // unknown word. The number 99999999999 does not fit into 32 bits.
    for (const char* word : {"", "slow=", "slow=-1", "slow=99999999999", "ONLINE", "fast"}) {
        EXPECT_FALSE(sinks::ApplyStateWord(word, &state)) << word;
    }
    // The same description as before shows that a refused word changes nothing, not even the rate
    // when only its number was bad.
    EXPECT_EQ(sinks::DescribeState(state), "busy slow=250 noquery");
}

}  // namespace
