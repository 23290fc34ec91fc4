// The bridge inside a booted machine: a print job's process carries the
// printing program's name to the device it opens, its answer comes after
// the device is closed and tells whether the data was taken, prints wait
// until the program serves, a client that goes away ends its job, a
// shutdown ends every job, connections are served side by side, and bad
// requests are refused.
#include "host/bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "devices/sinks/simulated_printer.h"
#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "host/bridge_start.h"
#include "host/protocol/bridge_protocol.h"
#include "support/booted_platform.h"
#include "support/full_disk_device.h"
#include "support/open_device_watch.h"
#include "support/program_process.h"

namespace {

struct SeenOpen {
    std::string device;
    std::string program;
};
std::vector<SeenOpen> seen;

BYTE Watch(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    char program[80] = "";
    dos::calls::GetProgramName(nullptr, program, sizeof program);
    seen.push_back({name, program});
    return OpenDeviceWatch::System(self, name, unit, request, flags);
}

// The bridge as the program's machine has it: the test is the program,
// which serves from the start unless a fixture says otherwise.
class Bridge : public BootedPlatform {
protected:
    void SetUp() override {
        hostConf_ = "[parallel.device]\nunit1 = simulated\nunit2 = tcp:127.0.0.1:9100\n";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
        if (programServes_) HostProgramReady();
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        BootedPlatform::TearDown();
    }

    // A connection to the bridge, or -1.
    static int Connect() {
        int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, bridge::BridgeSocketPath().c_str());
        if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return sock;
        close(sock);
        return -1;
    }

    // Reads the answer to its end and closes the connection.
    static std::string Answer(int sock) {
        std::string answer;
        char buffer[256];
        for (ssize_t n; (n = read(sock, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
        close(sock);
        return answer;
    }

    // One request as spoolctl sends it; returns the answer line.
    static std::string Ask(const std::vector<std::string>& fields, int fd = -1) {
        int sock = Connect();
        if (sock < 0) return "unreachable";
        bridge::SendRequest(sock, fields, fd);
        return Answer(sock);
    }

    // Asks from a thread of its own, for a request that waits.
    static std::future<std::string> AskLater(const std::vector<std::string>& fields, int fd) {
        return std::async(std::launch::async, [fields, fd] { return Ask(fields, fd); });
    }

    // Whether the task `name` waits in exec, with exactly `breaks` among
    // the break signals CTRL-C and CTRL-D it waits for: a print job holds
    // with both, and waits for a write at its device with CTRL-C alone.
    static bool WaitsWith(const char* name, ULONG breaks) {
        kernel::KernelLock lock;
        Task* task = exec::FindTask(name);
        return task && task->tc_State == TS_WAIT &&
               (task->tc_SigWait & (SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D)) == breaks;
    }
    static void SetPrinterLine(sinks::SimulatedPrinterState::Line line) {
        sinks::SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 1, state));
    }
    static bool Gone(const char* name) {
        kernel::KernelLock lock;
        return exec::FindTask(name) == nullptr;
    }

    int DataFile(const std::string& data) {
        WriteContents("T/data", data);
        return open((root_ + "/T/data").c_str(), O_RDONLY);
    }

    bool programServes_ = true;
};

TEST_F(Bridge, SocketIsPrivate) {
    struct stat info;
    ASSERT_EQ(stat(bridge::BridgeSocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Bridge, PrintCarriesTheProgramNameAndAnswersWhenTheDeviceIsClosed) {
    seen.clear();
    std::string data(300000, 'j');  // more than the job's two chunks
    data += "end";
    int fd = DataFile(data);
    std::string answer;
    {
        OpenDeviceWatch watch(&Watch);
        answer = Ask({"print", "WordProc", "0", "-", "0"}, fd);
    }
    close(fd);
    EXPECT_EQ(answer, "ok\tprinted\n");
    EXPECT_EQ(Contents("Output/parallel0"), data);  // complete when the answer came
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].device, "printer.device");
    EXPECT_EQ(seen[1].device, "parallel.device");
    for (const SeenOpen& open : seen) EXPECT_EQ(open.program, "WordProc");
}

TEST_F(Bridge, BadRequestsAreRefused) {
    int fd = DataFile("x");
    struct Case {
        std::vector<std::string> fields;
        bool withData;
        const char* answer;
    };
    const Case cases[] = {
        {{"print", "", "0", "-", "0"}, true, "error\tthe name must be 1 to 64 printable characters\n"},
        {{"print", "a", "0", "-", "0"}, false, "error\tno data came with the request\n"},
        {{"print", "a", "0", "serial.device", "x"}, true, "error\tbad device or unit\n"},
        {{"print", "a", "7", "-", "0"}, true, "error\tthe raw field is 0 or 1\n"},
        {{"print", "a", "0", "serial.device", "7"}, true, "error\tcannot open serial.device unit 7\n"},
        {{"break", "test", "G"}, false, "error\tthe break is C, D, E or F\n"},
        {{"break", "nobody", "C"}, false, "error\tno task named \"nobody\"\n"},
        {{"printer", "parallel.device", "5"}, false, "error\thost.conf puts no printer at parallel.device unit 5\n"},
        {{"printer", "parallel.device", "0", "offline"},
         false,
         "error\tparallel.device unit 0 is no simulated printer: its state cannot be set\n"},
        {{"fly"}, false, "error\tunknown request\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.fields, c.withData ? fd : -1), c.answer) << c.fields[0];
    }
    close(fd);
}

TEST_F(Bridge, PrinterShowsWhereEveryOutputGoesAndHowItIs) {
    struct Case {
        const char* unit;
        const char* answer;
    };
    const Case cases[] = {
        {"0", "ok\tfile Output/parallel0: on line\n"},
        {"1", "ok\tonline slow=0 query\n"},
        {"2", "ok\ttcp 127.0.0.1:9100: on line\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ask({"printer", "PARALLEL.device", c.unit}), c.answer) << c.unit;
    SetPrinterLine(sinks::SimulatedPrinterState::PaperOut);
    EXPECT_EQ(Ask({"printer", "parallel.device", "1"}), "ok\tpaperout slow=0 query\n");
}

TEST_F(Bridge, BreakSignalsTheTask) {
    IExec->SetSignal(0, SIGBREAKF_CTRL_E);
    EXPECT_EQ(Ask({"break", "test", "E"}), "ok\tsent\n");
    EXPECT_EQ(IExec->SetSignal(0, SIGBREAKF_CTRL_E) & SIGBREAKF_CTRL_E, SIGBREAKF_CTRL_E);
}

TEST_F(Bridge, TheAnswerSaysWhyTheDeviceDidNotTakeTheJob) {
    WriteContents("Env/Sys/printer.prefs", "device fulldisk.device\nunit 0\n");
    int fd = DataFile(std::string(1200000, 'd'));  // three chunks
    struct Case {
        std::vector<std::string> fields;
        UQUAD room;
        const char* answer;
    };
    const Case cases[] = {
        {{"print", "Fits", "0", "fulldisk.device", "0"}, 2000000, "ok\tprinted\n"},
        {{"print", "Full", "0", "fulldisk.device", "0"},
         700000,
         "error\tthe job failed at fulldisk.device: disk is full\n"},
        {{"print", "Full", "0", "-", "0"}, 100, "error\tthe job failed at printer.device: disk is full\n"},
    };
    for (const Case& c : cases) {
        FullDiskDevice full(c.room);
        lseek(fd, 0, SEEK_SET);
        EXPECT_EQ(Ask(c.fields, fd), c.answer) << c.room;
        EXPECT_LE(FullDiskDevice::Refused(), 1u) << "sent on after a failed write";
    }
    close(fd);
}

TEST_F(Bridge, AClientThatGoesAwayEndsItsJob) {
    FullDiskDevice sink(~UQUAD(0));
    int zero = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    int sock = Connect();
    ASSERT_GE(sock, 0);
    bridge::SendRequest(sock, {"print", "Endless", "0", "fulldisk.device", "0"}, zero);
    close(zero);
    ASSERT_TRUE(Within(20, [] { return FullDiskDevice::Taken() > 0; }));
    close(sock);  // as spoolctl does when it is interrupted
    bool gone = Within(20, [] { return Gone("Endless"); });
    if (!gone) bridge::StopBridge();  // before the device goes
    EXPECT_TRUE(gone);
}

// The connections of other programs that send nothing do not hold a print
// up: it is answered while they still wait for their time-out.
TEST_F(Bridge, ConnectionsAreServedSideBySide) {
    std::vector<int> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(Connect());
    int fd = DataFile("meanwhile");
    EXPECT_EQ(Ask({"print", "Quick", "0", "-", "0"}, fd), "ok\tprinted\n");
    close(fd);
    for (int sock : idle) {
        pollfd answered = {sock, POLLIN, 0};
        EXPECT_EQ(poll(&answered, 1, 0), 0) << "an idle connection was served first";
        close(sock);
    }
}

TEST_F(Bridge, AShutdownAbortsAPrintAtItsDeviceAndAnswersIt) {
    SetPrinterLine(sinks::SimulatedPrinterState::OffLine);
    int fd = DataFile("never printed");
    std::future<std::string> answer = AskLater({"print", "Stuck", "0", "parallel.device", "1"}, fd);
    ASSERT_TRUE(Within(20, [] { return WaitsWith("Stuck", SIGBREAKF_CTRL_C); }));
    std::future<void> stopped = std::async(std::launch::async, [] { bridge::StopBridge(); });
    bool ended = stopped.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended) SetPrinterLine(sinks::SimulatedPrinterState::OnLine);  // lets the stop end, so the suite goes on
    EXPECT_TRUE(ended) << "the stop waited for the printer";
    stopped.wait();
    EXPECT_EQ(answer.get(), "error\tthe machine shut down before the job was done\n");
    close(fd);
}

// Before the program serves, prints wait without opening anything.
class BridgeEarly : public Bridge {
protected:
    void SetUp() override {
        programServes_ = false;
        Bridge::SetUp();
    }
};

TEST_F(BridgeEarly, PrintsWaitUntilTheProgramServes) {
    seen.clear();
    int fd = DataFile("early");
    std::future<std::string> answer;
    {
        OpenDeviceWatch watch(&Watch);
        answer = AskLater({"print", "Early", "0", "-", "0"}, fd);
        ASSERT_TRUE(Within(20, [] { return WaitsWith("Early", SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D); }));
        EXPECT_TRUE(seen.empty());
        HostProgramReady();
        EXPECT_EQ(answer.get(), "ok\tprinted\n");
    }
    close(fd);
    EXPECT_EQ(Contents("Output/parallel0"), "early");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BridgeEarly, APrintHeldAtTheShutdownIsAnsweredUnprinted) {
    int fd = DataFile("late");
    std::future<std::string> answer = AskLater({"print", "Held", "0", "-", "0"}, fd);
    ASSERT_TRUE(Within(20, [] { return WaitsWith("Held", SIGBREAKF_CTRL_C | SIGBREAKF_CTRL_D); }));
    bridge::StopBridge();
    EXPECT_EQ(answer.get(), "error\tthe machine shut down before the job was done\n");
    close(fd);
    EXPECT_EQ(Contents("Output/parallel0"), "");
}

LONG AgainEntry() {
    return 7;
}

// A start handed over before the host's own copy serves is refused, so
// that the new copy cannot take the program's place.
TEST_F(BridgeEarly, AStartIsRefusedUntilTheProgramServes) {
    bridge::SetHostProgram("Again", &AgainEntry);
    EXPECT_EQ(Ask({"start", ""}), "error\tits program is still starting\n");
    HostProgramReady();
    EXPECT_EQ(Ask({"start", ""}), "ok\t7\n");
    bridge::SetHostProgram(nullptr, nullptr);
}

}  // namespace
