// The capture as the program starts it: which opens land on spool.device,
// printer output through printer.device becoming jobs, and the system's
// OpenDevice left as it was by a failed start and by the end.
#include "capture/interception.h"

#include <cstddef>

#include "capture/capture.h"
#include "capture_fixture.h"
#include "core/settings.h"
#include "core/wedge_table.h"
#include "platform/intuition.h"
#include "platform/printer.h"

namespace {

class InterceptionTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        if (HasFatalFailure()) return;
        // The device table reads the printer preferences through GetPrefs.
        ASSERT_NE(OpenInterface("intuition.library", IIntuition), nullptr);
        PresetSettings();
        systemOpenDevice_ = IExec->OpenDeviceMethod;
    }
    void TearDown() override {
        StopCapture();
        port_ = nullptr;
        EXPECT_EQ(IExec->OpenDeviceMethod, systemOpenDevice_);
        CaptureTest::TearDown();
    }

    // Replaces the whole table: entries fill wedgeTable from index 0, and each one names the same
    // device and unit as its output. The two entries parallel.device 0 and serial.device 1 give
    // spool.device units 0 and 1, and no unit 2.
    void Table(std::vector<std::pair<const char*, LONG>> entries, LONG mode) {
        deviceCount = 0;
        for (auto [name, unit] : entries) {
            WedgeEntry& entry = wedgeTable[deviceCount++];
            std::strcpy(entry.deviceName, name);
            entry.deviceUnit = unit;
            std::strcpy(entry.outputName, name);
            entry.outputUnit = unit;
        }
        wedgeMode = mode;
    }

    void Start() {
        // A failed ASSERT here leaves only Start, not the test that called it.
        ASSERT_TRUE(StartCapture());
        ASSERT_NE(spoolSignal, 0u);
        port_ = notifyPort;  // for TakeNotices; StopCapture deletes it
    }

    // Which device an open of `name` unit `unit` reaches from the current
    // task: the device's name and unit number, or "" when the open failed.
    static std::string Reached(const char* name, ULONG unit) {
        // The port belongs to the task that creates it, so it is made here, in the task whose open
        // is being tried, and not handed in.
        MsgPort* replies = IExec->CreateMsgPort();
        // Sized for the serial device's request, so that the same helper can open the parallel,
        // serial and spool devices.
        auto* request = reinterpret_cast<IORequest*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
        std::string reached;
        if (IExec->OpenDevice(name, unit, request, 0) == 0) {
            reached = request->io_Device->dd_Library.lib_Node.ln_Name;
            // io_Unit may be read as a SpoolUnit only when spool.device answered; other devices
            // keep their own structure behind that pointer.
            if (reached == SPOOL_DEVICE_NAME) {
                reached += " " + std::to_string(reinterpret_cast<SpoolUnit*>(request->io_Unit)->unitNumber);
            }
            // Gives the unit back. A spool unit has one opener at a time, so a later call for the
            // same unit would otherwise get "".
            IExec->CloseDevice(request);
        }
        IExec->DeleteIORequest(request);
        IExec->DeleteMsgPort(replies);
        return reached;
    }

    // The same open from a task named `taskName`.
    std::string ReachedFrom(const char* taskName, const char* name, ULONG unit) {
        std::string reached;
        // The lambda writes to a local by reference and the result is returned right after, so
        // this relies on RunTask returning only when the task is through.
        RunTask(taskName, [&] { reached = Reached(name, unit); });
        return reached;
    }

    // Prints `text` through printer.device from a task named `taskName`.
    void PrintFrom(const char* taskName, const std::string& text, UWORD command = CMD_WRITE) {
        // Port, open, print and close all happen inside the named task: the reply has to signal
        // the task that waits in DoIO, and the task's name is what the job is named after.
        RunTask(taskName, [&] {
            MsgPort* replies = IExec->CreateMsgPort();
            auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(replies, sizeof(IOStdReq)));
            ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, reinterpret_cast<IORequest*>(request), 0), 0);
            request->io_Command = command;
            request->io_Data = const_cast<char*>(text.data());
            request->io_Length = static_cast<ULONG>(text.size());
            EXPECT_EQ(IExec->DoIO(reinterpret_cast<IORequest*>(request)), 0);
            // The cases read the spool file and its final notice as soon as this function is back,
            // so the printer has to be closed here.
            IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
            IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
            IExec->DeleteMsgPort(replies);
        });
    }

    decltype(ExecIFace::OpenDeviceMethod) systemOpenDevice_ = nullptr;
};

// SPOOLPRI as read, kept within -10..10, is the spool server's priority.
TEST_F(InterceptionTest, SpoolPriIsTheServersPriority) {
    Table({{"parallel.device", 0}}, WEDGE_PRINTER_TASK);
    for (auto [given, priority] : {std::pair<LONG, BYTE>{5, 5}, {50, 10}, {-50, -10}}) {
        LONG number = given;
        settings[OPT_SPOOLPRI] = reinterpret_cast<intptr_t>(&number);
        ApplyNumberSettings();
        Start();
        IExec->Forbid();
        Task* server = IExec->FindTask(SPOOL_DEVICE_NAME);
        BYTE shown = server ? server->tc_Node.ln_Pri : 0;
        IExec->Permit();
        EXPECT_NE(server, nullptr);
        EXPECT_EQ(shown, priority) << given;
        StopCapture();
    }
}

TEST_F(InterceptionTest, PrinterDeviceModeCatchesOnlyThePrinterDevicesOpens) {
    CONST_STRPTR failed = nullptr;
    ASSERT_TRUE(BuildWedgeTable(&failed));  // the printer preferences: parallel.device unit 0
    ASSERT_EQ(wedgeMode, WEDGE_PRINTER_TASK);
    Start();
    EXPECT_NE(IExec->OpenDeviceMethod, systemOpenDevice_);
    // In this mode the name of the opening task decides. The same open of parallel.device unit 0
    // passes for "Writer" and is caught for a task called "printer.device".
    EXPECT_EQ(ReachedFrom("Writer", "parallel.device", 0), "parallel.device");
    EXPECT_EQ(ReachedFrom("printer.device", "parallel.device", 0), "spool.device 0");

    PrintFrom("Writer", "Hello through the printer\f");
    // The job carries the name of the task that printed, although the open that was caught is the
    // one printer.device made of the parallel device.
    EXPECT_EQ(DrawerFiles(), std::vector<std::string>{"sw000Writer"});
    EXPECT_EQ(Spooled("sw000Writer"), "Hello through the printer\f");
    std::vector<SpoolMessage> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].command, SPM_FILEDONE);
    // 25 characters of text and the form feed.
    EXPECT_EQ(notices[1].count, 26u);

    // The spooler's own opens pass the interception.
    MsgPort* replies = IExec->CreateMsgPort();
    auto* request = reinterpret_cast<IORequest*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    ASSERT_EQ(SavedOpenDevice("parallel.device", 0, request, 0), 0);
    EXPECT_STREQ(request->io_Device->dd_Library.lib_Node.ln_Name, "parallel.device");
    IExec->CloseDevice(request);
    IExec->DeleteIORequest(request);
    IExec->DeleteMsgPort(replies);
}

TEST_F(InterceptionTest, RawPrintsAndTwoClientsMakeTwoJobs) {
    CONST_STRPTR failed = nullptr;
    ASSERT_TRUE(BuildWedgeTable(&failed));
    Start();
    PrintFrom("Raw", "abc", PRD_RAWWRITE);
    // The explicit length 4 keeps the NUL in the string. It has to arrive in the spool file too,
    // which shows that io_Length and not a terminator ends the data.
    PrintFrom("Text", std::string("def\0", 4));
    EXPECT_EQ(Spooled("sw000Raw"), "abc");
    EXPECT_EQ(Spooled("sw000Text"), std::string("def\0", 4));
}

TEST_F(InterceptionTest, AllOpenersModeCatchesTheListedDevicesAndUnits) {
    Table({{"parallel.device", 0}, {"serial.device", 1}}, WEDGE_ALL_OPENERS);
    Start();
    EXPECT_EQ(Reached("spool.device", 2), "");  // one unit per entry
    // Name and unit must both match an entry: serial.device unit 1 is listed and caught, while
    // unit 0 of the same device, tried below, reaches the real one.
    EXPECT_EQ(ReachedFrom("Anyone", "serial.device", 1), "spool.device 1");
    EXPECT_EQ(ReachedFrom("Anyone", "parallel.device", 0), "spool.device 0");
    EXPECT_EQ(ReachedFrom("Anyone", "serial.device", 0), "serial.device");
    // Names compare case-sensitively: this is not the listed device.
    EXPECT_NE(ReachedFrom("Anyone", "Parallel.device", 0), "spool.device 0");
    // An open without a name passes on, and fails as the system's does.
    MsgPort* replies = IExec->CreateMsgPort();
    auto* request = reinterpret_cast<IORequest*>(IExec->CreateIORequest(replies, sizeof(IOExtSer)));
    EXPECT_EQ(IExec->OpenDevice(nullptr, 0, request, 0), IOERR_OPENFAIL);
    IExec->DeleteIORequest(request);
    IExec->DeleteMsgPort(replies);
}

TEST_F(InterceptionTest, IgnoreTaskLetsMatchingTasksThrough) {
    Table({{"parallel.device", 0}}, WEDGE_ALL_OPENERS);
    // ignorePattern keeps pointing at this array while the opens below are tested, so it has to
    // live as long as they do.
    char pattern[64];
    // A negative result means that the pattern could not be parsed. "back#?" matches names that
    // begin with "back" in either case: BackupTool does, Editor does not.
    ASSERT_GE(IDOS->ParsePatternNoCase("back#?", pattern, sizeof pattern), 0);
    ignorePattern = pattern;
    Start();
    EXPECT_EQ(ReachedFrom("BackupTool", "parallel.device", 0), "parallel.device");
    EXPECT_EQ(ReachedFrom("Editor", "parallel.device", 0), "spool.device 0");
}

TEST_F(InterceptionTest, DisabledCaptureLetsEveryOpenThrough) {
    Table({{"parallel.device", 0}}, WEDGE_ALL_OPENERS);
    Start();
    // The flag is read at each open. The capture is not restarted between the two opens, and both
    // changes take effect at once.
    captureDisabled = 1;
    EXPECT_EQ(ReachedFrom("Editor", "parallel.device", 0), "parallel.device");
    captureDisabled = 0;
    EXPECT_EQ(ReachedFrom("Editor", "parallel.device", 0), "spool.device 0");
}

TEST_F(InterceptionTest, PatchOffInstallsNothingButTheDeviceWorks) {
    settings[OPT_PATCH] = 0;
    Table({{"parallel.device", 0}}, WEDGE_ALL_OPENERS);
    Start();
    // With the option off StartCapture still succeeds and makes the device, but leaves the
    // system's method in its place. A program reaches the spooler only by opening spool.device by
    // name.
    EXPECT_EQ(IExec->OpenDeviceMethod, systemOpenDevice_);
    EXPECT_EQ(ReachedFrom("Editor", "parallel.device", 0), "parallel.device");
    EXPECT_EQ(ReachedFrom("Editor", "spool.device", 0), "spool.device 0");
}

TEST_F(InterceptionTest, FailedStartLeavesOpenDeviceAlone) {
    Table({{"parallel.device", 0}}, WEDGE_ALL_OPENERS);
    FailNextAllocations(1);  // the notify port
    EXPECT_FALSE(StartCapture());
    // Stopping after a failed start must be harmless, as there is no port, device or patch to take
    // back.
    StopCapture();
    EXPECT_EQ(IExec->OpenDeviceMethod, systemOpenDevice_);
    EXPECT_EQ(notifyPort, nullptr);

    deviceCount = 0;  // no device can be made
    EXPECT_FALSE(StartCapture());
    // The port is made before the device, and a start that fails at the device leaves it standing.
    // StopCapture is therefore needed after a failed start as well, and it clears the port and the
    // signal mask.
    EXPECT_NE(notifyPort, nullptr);
    StopCapture();
    EXPECT_EQ(IExec->OpenDeviceMethod, systemOpenDevice_);
    EXPECT_EQ(notifyPort, nullptr);
    EXPECT_EQ(spoolSignal, 0u);
}

}  // namespace
