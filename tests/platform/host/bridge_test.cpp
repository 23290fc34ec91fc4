// The bridge inside a booted machine: a print job's process carries the
// printing program's name to the device it opens, its answer comes after
// the device is closed, and bad requests are refused.
#include "host/bridge.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "host/protocol/bridge_protocol.h"
#include "support/booted_platform.h"
#include "support/open_device_watch.h"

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

class Bridge : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        BootedPlatform::TearDown();
    }

    // One request as spoolctl sends it; returns the answer line.
    std::string Ask(const std::vector<std::string>& fields, int fd = -1) {
        int sock = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, bridge::BridgeSocketPath().c_str());
        if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "unreachable";
        bridge::SendRequest(sock, fields, fd);
        std::string answer;
        char buffer[256];
        for (ssize_t n; (n = read(sock, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
        close(sock);
        return answer;
    }

    int DataFile(const std::string& data) {
        WriteContents("T/data", data);
        return open((root_ + "/T/data").c_str(), O_RDONLY);
    }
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
        {{"print", "a", "0", "serial.device", "7"}, true, "error\tcannot open serial.device unit 7\n"},
        {{"break", "test", "G"}, false, "error\tthe break is C, D, E or F\n"},
        {{"break", "nobody", "C"}, false, "error\tno task named \"nobody\"\n"},
        {{"printer", "parallel.device", "0"},
         false,
         "error\thost.conf puts no simulated printer at parallel.device unit 0\n"},
        {{"fly"}, false, "error\tunknown request\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.fields, c.withData ? fd : -1), c.answer) << c.fields[0];
    }
    close(fd);
}

TEST_F(Bridge, BreakSignalsTheTask) {
    IExec->SetSignal(0, SIGBREAKF_CTRL_E);
    EXPECT_EQ(Ask({"break", "test", "E"}), "ok\tsent\n");
    EXPECT_EQ(IExec->SetSignal(0, SIGBREAKF_CTRL_E) & SIGBREAKF_CTRL_E, SIGBREAKF_CTRL_E);
}

}  // namespace
