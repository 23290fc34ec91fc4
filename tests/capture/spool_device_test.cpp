// spool.device itself: its record, Open and Close, the commands BeginIO
// answers, AbortIO and the 68k jump table.
#include "capture/spool_device.h"

#include <cstring>

#include "capture_fixture.h"
#include "core/version.h"
#include "platform/parallel.h"

namespace {

// Makes no device in its set-up: each case picks its own number of units, and one needs to start
// with no device at all.
class SpoolDeviceTest : public CaptureTest {};

TEST_F(SpoolDeviceTest, IsADeviceOfTheSystem) {
    MakeDevice(3);
    Library* header = &device_->device.dd_Library;
    EXPECT_EQ(header->lib_Node.ln_Type, NT_DEVICE);
    EXPECT_STREQ(header->lib_Node.ln_Name, "spool.device");
    EXPECT_EQ(header->lib_Flags, LIBF_SUMUSED | LIBF_CHANGED);
    // The version and revision in the library header are the device's own and are not those in the
    // id string below.
    EXPECT_EQ(header->lib_Version, 40);
    EXPECT_EQ(header->lib_Revision, 5);
    EXPECT_STREQ(static_cast<const char*>(header->lib_IdString), " Spoolsteward 39.38 (28.12.2006)");
    // The id string is the tail of versionString after its first five characters, which is why it
    // begins with a space.
    EXPECT_STREQ(static_cast<const char*>(header->lib_IdString), versionString + 5);
    EXPECT_EQ(device_->unitCount, 3);
    EXPECT_EQ(device_->units[2].unitNumber, 2);
    EXPECT_EQ(device_->units[1].ioRequest.IOSer.io_Message.mn_ReplyPort, &device_->ioReplyPort);
    // The three ports use the break signals Ctrl-D, Ctrl-E and Ctrl-F of the server task, one
    // each, so the server can tell from the signal which port has a message.
    EXPECT_EQ(device_->requestPort.mp_SigBit, SIGBREAKB_CTRL_D);
    EXPECT_EQ(device_->controlPort.mp_SigBit, SIGBREAKB_CTRL_E);
    EXPECT_EQ(device_->ioReplyPort.mp_SigBit, SIGBREAKB_CTRL_F);
    // The server task has the same name as the device, and other cases look it up by that name to
    // see whether it runs.
    EXPECT_EQ(device_->requestPort.mp_SigTask, IExec->FindTask("spool.device"));
    // Other tasks may change the device list, so it is searched with task switching off.
    IExec->Forbid();
    Node* listed = IExec->FindName(&SysBase->DeviceList, "spool.device");
    IExec->Permit();
    EXPECT_EQ(listed, &header->lib_Node);
    // "main" has no Expunge and no Clone.
    Interface* main = IExec->GetInterface(header, "main", 1, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ExpungeMethod, nullptr);
    EXPECT_EQ(main->CloneMethod, nullptr);
    IExec->DropInterface(main);
}

TEST_F(SpoolDeviceTest, UnitCountOutOfRangeMakesNoDevice) {
    port_ = IExec->CreateMsgPort();
    // The count must lie between 1 and MAX_SPOOL_UNITS; the values just outside, 0 and one more
    // than the maximum, are refused.
    EXPECT_EQ(CreateSpoolDevice(port_, 4096, 0, 0), nullptr);
    EXPECT_EQ(CreateSpoolDevice(port_, 4096, 0, MAX_SPOOL_UNITS + 1), nullptr);
    // Now the count is good and the memory is missing. The check after this one makes sure that
    // none of the refused calls left a server task behind.
    FailNextAllocations(1);
    EXPECT_EQ(CreateSpoolDevice(port_, 4096, 0, 1), nullptr);
    EXPECT_EQ(IExec->FindTask("spool.device"), nullptr);
}

TEST_F(SpoolDeviceTest, AUnitHasOneOpenerAtATime) {
    MakeDevice(2);
    IOStdReq* first = OpenUnit(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device_->device.dd_Library.lib_OpenCnt, 1);
    // The request's unit pointer is the SpoolUnit itself, so a unit can be recognised from an open
    // request.
    EXPECT_EQ(first->io_Unit, reinterpret_cast<Unit*>(&device_->units[0]));

    MsgPort* replies = IExec->CreateMsgPort();
    auto* second = reinterpret_cast<IORequest*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    EXPECT_EQ(IExec->OpenDevice("spool.device", 0, second, 0), IOERR_OPENFAIL);
    // A refused open leaves -1 here, so the request cannot be mistaken for an open one.
    EXPECT_EQ(second->io_Device, reinterpret_cast<Device*>(-1));
    EXPECT_EQ(IExec->OpenDevice("spool.device", 2, second, 0), IOERR_OPENFAIL);  // unit == unitCount
    // As a signed number this would be -1 and pass a test against the upper limit alone.
    EXPECT_EQ(IExec->OpenDevice("spool.device", 0xFFFFFFFF, second, 0), IOERR_OPENFAIL);
    // None of the three refused opens may have been counted, or the count would not come back to 0
    // after the one close.
    EXPECT_EQ(device_->device.dd_Library.lib_OpenCnt, 1);

    Close(first);
    EXPECT_EQ(device_->device.dd_Library.lib_OpenCnt, 0);
    EXPECT_EQ(IExec->OpenDevice("spool.device", 0, second, 0), 0);
    IExec->CloseDevice(second);
    EXPECT_EQ(second->io_Device, reinterpret_cast<Device*>(-1));
    // Closing invalidates both pointers, so the request has to be opened again before it is used.
    EXPECT_EQ(second->io_Unit, reinterpret_cast<Unit*>(-1));
    IExec->DeleteIORequest(second);
    IExec->DeleteMsgPort(replies);
}

TEST_F(SpoolDeviceTest, StatusQueryAnswersSelectedAtOnce) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    request->io_Command = PDCMD_QUERY;
    EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), 0);
    EXPECT_EQ(reinterpret_cast<IOExtPar*>(request)->io_Status, IOPTF_PARSEL);
    // DoIO sets the quick flag. That it is still set means that BeginIO finished the command on
    // the spot and no message has to be fetched from the reply port.
    EXPECT_TRUE(request->io_Flags & IOF_QUICK);  // completed without a reply
    Close(request);
}

TEST_F(SpoolDeviceTest, DeviceQueryAnswersAParallelDevice) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    NSDeviceQueryResult result{};
    request->io_Command = NSCMD_DEVICEQUERY;
    request->io_Data = &result;
    request->io_Length = sizeof result;
    EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), 0);
    EXPECT_EQ(result.DevQueryFormat, 0u);
    EXPECT_EQ(result.SizeAvailable, sizeof result);
    EXPECT_EQ(request->io_Actual, sizeof result);
    EXPECT_EQ(result.DeviceType, NSDEVTYPE_PARALLEL);
    EXPECT_EQ(result.DeviceSubType, 0);
    ASSERT_NE(result.SupportedCommands, nullptr);
    std::vector<UWORD> commands;
    // The list ends with a zero entry, so no length comes with it.
    for (UWORD* c = result.SupportedCommands; *c; ++c) commands.push_back(*c);
    // PDCMD_QUERY, CMD_WRITE and NSCMD_DEVICEQUERY: the commands that the device announces to
    // clients.
    EXPECT_EQ(commands, (std::vector<UWORD>{9, 3, 0x4000}));

    // A 16-byte buffer gets the record without the command list.
    NSDeviceQueryResult small{};
    request->io_Data = &small;
    // The length given limits what is filled in, and SizeAvailable reports 16 and not the full
    // size. The record was zeroed before, so a null command list means that no pointer was handed
    // out. 8 bytes are too few even for this short form.
    request->io_Length = 16;
    EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), 0);
    EXPECT_EQ(small.SizeAvailable, 16u);
    EXPECT_EQ(small.SupportedCommands, nullptr);
    request->io_Length = 8;
    EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), IOERR_BADLENGTH);
    Close(request);
}

// The short record is the port devices' to the byte: what lies between
// the sub-type and the command list is cleared, not left as it was.
TEST_F(SpoolDeviceTest, AShortDeviceQueryRecordIsClearedAsThePortDevicesClearIt) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    UBYTE buffer[16];
    std::memset(buffer, 0xFF, sizeof buffer);
    request->io_Command = NSCMD_DEVICEQUERY;
    request->io_Data = buffer;
    request->io_Length = sizeof buffer;
    EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), 0);
    const size_t filled = offsetof(NSDeviceQueryResult, DeviceSubType) + sizeof(UWORD);
    for (size_t i = filled; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0) << i;
    Close(request);
}

TEST_F(SpoolDeviceTest, OtherCommandsAreUnknown) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // SPCMD_CLOSEUNIT is in the list as well: a client that sends it gets the same answer as for
    // any command the device does not know.
    for (int command : {CMD_RESET, CMD_FLUSH, CMD_READ, SPCMD_CLOSEUNIT}) {
        request->io_Command = static_cast<UWORD>(command);
        EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), IOERR_NOCMD) << command;
        // Sent without IOF_QUICK, the answer comes as a reply.
        IExec->SendIO(reinterpret_cast<IORequest*>(request));
        EXPECT_EQ(IExec->WaitIO(reinterpret_cast<IORequest*>(request)), IOERR_NOCMD) << command;
    }
    Close(request);
    // Unknown commands are turned down without starting a job, so no spool file appears.
    EXPECT_TRUE(DrawerFiles().empty());
}

TEST_F(SpoolDeviceTest, QuickWriteStillCompletesThroughAReply) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    request->io_Command = CMD_WRITE;
    request->io_Data = const_cast<char*>("abc");
    request->io_Length = 3;
    request->io_Flags = IOF_QUICK;
    // Called directly, because DoIO would wait for the end and the flag could not be seen in
    // between.
    IExec->BeginIO(reinterpret_cast<IORequest*>(request));
    // A cleared flag tells the caller to expect a reply, and WaitIO below depends on it. Writes
    // are carried out by the server task, so they cannot finish inside BeginIO.
    EXPECT_FALSE(request->io_Flags & IOF_QUICK);
    EXPECT_EQ(IExec->WaitIO(reinterpret_cast<IORequest*>(request)), 0);
    EXPECT_EQ(request->io_Message.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(request->io_Actual, 3u);
    Close(request);
}

TEST_F(SpoolDeviceTest, OpenAndCloseWithoutDataMakeNothing) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    Close(request);
    // It is the first write that creates the spool file and its notice, not the open.
    EXPECT_TRUE(DrawerFiles().empty());
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(SpoolDeviceTest, AbortBeforeTheServerTakesTheRequestFailsTheJob) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // Starts the job properly, so that the abort below meets a unit with an open file and some
    // data already stored.
    ASSERT_EQ(Write(request, "first"), 0);
    // Under Forbid the server cannot take the request before the abort.
    request->io_Command = CMD_WRITE;
    request->io_Data = const_cast<char*>("second");
    request->io_Length = 6;
    IExec->Forbid();
    IExec->SendIO(reinterpret_cast<IORequest*>(request));
    IExec->AbortIO(reinterpret_cast<IORequest*>(request));
    IExec->Permit();
    EXPECT_EQ(IExec->WaitIO(reinterpret_cast<IORequest*>(request)), IOERR_ABORTED);
    EXPECT_EQ(request->io_Actual, 0u);
    // The abort counts for the whole job and not just for the one request: later writes of the
    // same open period are refused too.
    EXPECT_EQ(Write(request, "third"), IOERR_ABORTED);
    Close(request);
    std::vector<SpoolMessage> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].command, SPM_FILEDONE);
    EXPECT_EQ(notices[1].count, 0u);  // the job failed
    // What was stored before the abort stays in the file, although the notice reports 0 bytes.
    EXPECT_EQ(Spooled("sw000test"), "first");

    // A request the server has completed is not marked any more.
    request = OpenUnit(0);
    ASSERT_EQ(Write(request, "done"), 0);
    // The write is over, so the abort comes too late and must not turn its good result into an
    // error.
    IExec->AbortIO(reinterpret_cast<IORequest*>(request));
    EXPECT_EQ(request->io_Error, 0);
    Close(request);
}

// Open never writes the server's spool fields, which the server may be
// reading for a print meanwhile: the server clears them as the period
// ends, whether the job was stored or failed.
TEST_F(SpoolDeviceTest, TheCloseLeavesTheUnitClearForTheNextOpen) {
    MakeDevice(1);
    const SpoolUnit& unit = device_->units[0];
    for (bool fail : {false, true}) {
        IOStdReq* request = OpenUnit(0);
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(Write(request, "data"), 0);
        if (fail) Control(SPM_ABORTSPOOL, 0, "sw000test");
        Close(request);
        EXPECT_EQ(unit.spoolFile, nullptr) << fail;
        EXPECT_EQ(unit.bytesSpooled, 0u) << fail;
        EXPECT_EQ(unit.spoolFailed, 0) << fail;
        EXPECT_EQ(unit.spoolError, 0) << fail;
    }
}

TEST_F(SpoolDeviceTest, JobNameIsTheOpenersNameCutTo25) {
    MakeDevice(1);
    const char* name = "Program_with_thirty_chars_123";  // 29 + 1
    std::string full = std::string(name) + "4";
    ASSERT_EQ(full.size(), 30u);
    RunTask(full.c_str(), [&] {
        IOStdReq* request = OpenUnit(0);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(std::string(device_->units[0].jobName), full.substr(0, 25));
        Close(request);
    });
    // The machine's names are Latin-1: 25 characters are 25 bytes.
    RunTask("Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lten", [&] {
        IOStdReq* request = OpenUnit(0);
        ASSERT_NE(request, nullptr);
        EXPECT_STREQ(device_->units[0].jobName, "Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lte");
        Close(request);
    });
    // A path in the name is dropped, unsafe characters are replaced.
    RunTask("Work:Tools/a\"b", [&] {
        IOStdReq* request = OpenUnit(0);
        ASSERT_NE(request, nullptr);
        EXPECT_STREQ(device_->units[0].jobName, "a_b");
        Close(request);
    });
}

// Calls a vector of the 68k jump table the way a 68k program would: base in A6, request in A1,
// unit in D0, flags in D1. The same registers are loaded for all functions, and those that take
// fewer arguments ignore the rest.
uintptr_t Emulate(Library* base, LONG lvo, IORequest* request, ULONG unit) {
    const TagItem regs[] = {{ET_RegisterA6, reinterpret_cast<uintptr_t>(base)},
                            {ET_RegisterA1, reinterpret_cast<uintptr_t>(request)},
                            {ET_RegisterD0, unit},
                            {ET_RegisterD1, 0},
                            {TAG_DONE, 0}};
    // The vectors lie below the library base, so lvo is negative and counts in bytes.
    return IExec->EmulateTags(reinterpret_cast<UBYTE*>(base) + lvo, regs);
}

TEST_F(SpoolDeviceTest, JumpTableForwardsToTheDeviceInterface) {
    MakeDevice(1);
    Library* base = &device_->device.dd_Library;
    // Six vectors of six bytes each, from Open at -6 to AbortIO at -36. AbortIO is only checked
    // for being there; the others are called below.
    for (LONG n = 1; n <= 6; ++n) ASSERT_NE(JumpVectorTarget(base, -6 * n), nullptr) << n;
    MsgPort* replies = IExec->CreateMsgPort();
    auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    // The vector is called without exec's OpenDevice, which otherwise fills this in, and WaitIO
    // and the device need a request that names its device.
    request->io_Device = &device_->device;
    // The only unit is 0, so 1 is refused. The cast turns the unsigned register value back into
    // the negative error code.
    EXPECT_EQ(static_cast<LONG>(Emulate(base, -6, reinterpret_cast<IORequest*>(request), 1)), IOERR_OPENFAIL);
    EXPECT_EQ(Emulate(base, -6, reinterpret_cast<IORequest*>(request), 0), 0u);
    EXPECT_EQ(base->lib_OpenCnt, 1);
    // An Expunge that returns 0 says that there is nothing to unload, so the open device stays
    // where it is.
    EXPECT_EQ(Emulate(base, -18, nullptr, 0), 0u);  // Expunge
    EXPECT_EQ(Emulate(base, -24, nullptr, 0), 0u);  // Reserved

    request->io_Command = PDCMD_QUERY;
    // Without the quick flag the answer has to come as a reply, which WaitIO then collects.
    request->io_Flags = 0;
    Emulate(base, -30, reinterpret_cast<IORequest*>(request), 0);  // BeginIO
    EXPECT_EQ(IExec->WaitIO(reinterpret_cast<IORequest*>(request)), 0);
    EXPECT_EQ(reinterpret_cast<IOExtPar*>(request)->io_Status, IOPTF_PARSEL);

    Emulate(base, -12, reinterpret_cast<IORequest*>(request), 0);  // Close
    EXPECT_EQ(base->lib_OpenCnt, 0);
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    IExec->DeleteMsgPort(replies);
}

}  // namespace

namespace {

// Removal ends the server and takes the device off the system's list; the
// quit message's reply waits in the notify port.
TEST_F(SpoolDeviceTest, DeleteEndsTheServerAndRemovesTheDevice) {
    MakeDevice(1);
    IOStdReq* request = OpenUnit(0);
    ASSERT_EQ(Write(request, "job"), 0);
    Close(request);
    // Empties the notify port of the job's notices, so that the quit message is the next one found
    // there.
    TakeNotices();
    DeleteSpoolDevice(device_);
    // The device is gone, and the pointer must not be used again when the test is cleaned up.
    device_ = nullptr;
    // Holds right after the call, so DeleteSpoolDevice comes back only when the server task has
    // ended.
    EXPECT_EQ(IExec->FindTask("spool.device"), nullptr);
    IExec->Forbid();
    EXPECT_EQ(IExec->FindName(&SysBase->DeviceList, "spool.device"), nullptr);
    IExec->Permit();
    auto* quit = reinterpret_cast<SpoolMessage*>(IExec->GetMsg(port_));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->command, SPM_QUIT);
    EXPECT_EQ(quit->message.mn_Node.ln_Type, NT_REPLYMSG);
    // The server has replied the message and nobody else frees it, so this falls to the owner of
    // the notify port.
    FreeMemory(quit);
    MsgPort* replies = IExec->CreateMsgPort();
    auto* late = reinterpret_cast<IORequest*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    EXPECT_EQ(IExec->OpenDevice("spool.device", 0, late, 0), IOERR_OPENFAIL);
    IExec->DeleteIORequest(late);
    IExec->DeleteMsgPort(replies);
}

}  // namespace
