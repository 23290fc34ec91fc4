// The LPD input inside a booted machine, through a real socket: a job
// named by its control file prints byte for byte under that name, in
// either order of its files and with two data files; its last answer
// comes once the printer took it, so one connection's jobs keep their
// order; each way a job fails drops it (nothing printed, a line on
// stderr) and the next job prints; a job the printer does not take is
// answered 1; queue state comes from the program's public port; removal
// is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "host/bridge.h"
#include "platform/command_message.h"
#include "platform/printer.h"
#include "support/booted_platform.h"
#include "support/lpd_client.h"
#include "support/open_device_watch.h"
#include "support/program_process.h"

namespace {

const int idleSeconds = 30;

std::mutex seenMutex;
std::vector<std::string> openers;  // the program names parallel.device was opened for

BYTE Watch(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    if (std::string(name) == "parallel.device") {
        char program[80] = "";
        dos::calls::GetProgramName(nullptr, program, sizeof program);
        std::lock_guard<std::mutex> guard(seenMutex);
        openers.push_back(program);
    }
    return OpenDeviceWatch::System(self, name, unit, request, flags);
}

std::vector<std::string> Openers() {
    std::lock_guard<std::mutex> guard(seenMutex);
    return openers;
}

class LpdInput : public BootedPlatform {
protected:
    void SetUp() override {
        hostConf_ = "[bridge]\nlpdport = " + std::to_string(port_) +
                    "\nlpdport_timeout = " + std::to_string(idleSeconds) + "\n" + settings_;
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        // Watched before the bridge's tasks start, which open devices too.
        openers.clear();
        watch_.emplace(&Watch);
        ASSERT_TRUE(bridge::StartBridge());
        HostProgramReady();
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        watch_.reset();
        BootedPlatform::TearDown();
    }

    std::string Printed() { return Contents("Output/parallel0"); }

    // Waits until the printer has `data` after what it had before.
    bool PrintsNext(const std::string& before, const std::string& data) {
        return Within(10, [&] { return Printed().size() >= before.size() + data.size(); }) &&
               Printed() == before + data;
    }

    static bool Gone(const char* name) {
        kernel::KernelLock lock;
        return exec::FindTask(name) == nullptr;
    }

    // A whole job as CUPS sends it: the control file first.
    void SendJob(const std::string& name, const std::string& data) {
        LpdClient client(port_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile(name)), 0);
        ASSERT_EQ(client.SendDataFile("dfA001vm", data), 0);
    }
    static std::string ControlFile(const std::string& name) {
        return "Hvm\nPann\nJ" + name + "\nldfA001vm\nUdfA001vm\n";
    }

    std::string settings_;
    const int port_ = FreeLoopbackPort();
    std::optional<OpenDeviceWatch> watch_;
};

// Bytes no line ending or NUL may change.
std::string Data(const std::string& seed, size_t size) {
    std::string data = seed;
    for (size_t i = 0; data.size() < size; ++i) data += static_cast<char>((i * 131) ^ (i >> 7));
    return data;
}

TEST_F(LpdInput, AJobNamedByItsControlFilePrintsByteForByteUnderThatName) {
    struct Case {
        const char* what;
        std::function<void(LpdClient&, const std::string& data)> send;
        const char* name;
        bool twoFiles;
    };
    const Case cases[] = {
        {"control file first",
         [](LpdClient& c, const std::string& data) {
             EXPECT_EQ(c.SendControlFile("cfA001vm", "Hvm\nPann\nJQuarterly Report\nldfA001vm\n"), 0);
             EXPECT_EQ(c.SendDataFile("dfA001vm", data), 0);
         },
         "Quarterly Report", false},
        {"control file last",
         [](LpdClient& c, const std::string& data) {
             EXPECT_EQ(c.SendDataFile("dfA002vm", data), 0);
             EXPECT_EQ(c.SendControlFile("cfA002vm", "Pbob\nNletter.txt\nfdfA002vm\n"), 0);
         },
         "letter.txt", false},
        {"two data files",
         [](LpdClient& c, const std::string& data) {
             EXPECT_EQ(c.SendControlFile("cfA003vm", "Jtwo\nldfA003vm\nldfB003vm\n"), 0);
             EXPECT_EQ(c.SendDataFile("dfA003vm", data.substr(0, 1000)), 0);
             EXPECT_EQ(c.SendDataFile("dfB003vm", data.substr(1000)), 0);
         },
         "two", true},
    };
    std::string printed;
    for (const Case& c : cases) {
        std::string data = Data(std::string("%!PS\r\n\0\xff", 8), 300000);  // more than a chunk
        {
            LpdClient client(port_);
            ASSERT_EQ(client.ReceiveJob(), 0) << c.what;
            c.send(client, data);
        }
        ASSERT_TRUE(PrintsNext(printed, data)) << c.what;
        printed += data;
        EXPECT_EQ(Openers().back(), c.name) << c.what;
    }
    EXPECT_EQ(Openers().size(), 3u);
}

// Each failure ends with the connection closed by the input (the
// handshake that it is done with the job); the job's print never starts,
// and the next job prints alone.
TEST_F(LpdInput, EachFailureDropsTheJobAndTheNextJobPrints) {
    const std::string data = Data("data", 5000);
    struct Case {
        const char* what;
        std::function<void(LpdClient&)> send;
        const char* line;  // in the drop's line on stderr
    };
    const Case cases[] = {
        {"a malformed control file",
         [](LpdClient& c) { EXPECT_EQ(c.SendControlFile("cfA1", std::string("JBad\nl\n")), 1); },
         "a print line of the control file names no data file"},
        {"a control file with a NUL",
         [](LpdClient& c) { EXPECT_EQ(c.SendControlFile("cfA1", std::string("JBad\0\nldfA1\n", 12)), 1); },
         "the control file holds a NUL byte"},
        {"a data file shorter than announced, then the connection's end",
         [&data](LpdClient& c) {
             EXPECT_EQ(c.SendControlFile("cfA1", "JBad\nldfA1\n"), 0);
             EXPECT_TRUE(
                 c.Send("\x03"
                        "5000 dfA1\n"));
             EXPECT_EQ(c.Answer(), 0);
             EXPECT_TRUE(c.Send(data.substr(0, 1200)));
             c.EndSending();
         },
         "the data file dfA1 ended after 1200 of 5000 bytes (the connection ended)"},
        {"a data file shorter than announced, then the next file's line",
         [](LpdClient& c) {
             EXPECT_TRUE(
                 c.Send("\x03"
                        "40 dfA1\n"));
             EXPECT_EQ(c.Answer(), 0);
             // 30 bytes and a NUL, and the control file's line fill the 40;
             // the byte after them is no NUL.
             EXPECT_TRUE(c.Send(std::string(30, 'd') + std::string(1, '\0') +
                                "\x02"
                                "11 cfA1\nJBad\nldfA1\n"));
             EXPECT_EQ(c.Answer(), 1);
         },
         "the data file dfA1 does not end with a NUL after its 40 bytes"},
        {"the connection's end between the files",
         [](LpdClient& c) {
             EXPECT_EQ(c.SendControlFile("cfA1", "JBad\nldfA1\n"), 0);
             c.EndSending();
         },
         "the connection ended before the job was complete"},
        {"a data file the control file does not name",
         [&data](LpdClient& c) {
             EXPECT_EQ(c.SendControlFile("cfA1", "JBad\nldfA1\n"), 0);
             EXPECT_EQ(c.SendDataFile("dfB1", data), 1);
         },
         "the control file does not name the data file dfB1"},
        {"a data file of unknown length", [](LpdClient& c) { EXPECT_EQ(c.SendDataFile("dfA1", ""), 1); },
         "a data file of unknown length"},
        {"a line that is no subcommand",
         [](LpdClient& c) {
             EXPECT_TRUE(c.Send("\x07what\n"));
             EXPECT_EQ(c.Answer(), 1);
         },
         "an unknown subcommand"},
    };
    std::string printed;
    int n = 0;
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        {
            LpdClient client(port_);
            ASSERT_EQ(client.ReceiveJob(), 0) << c.what;
            c.send(client);
            EXPECT_TRUE(client.EndsWithin(10000)) << c.what;
        }
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("spoolsteward: lpd: dropped"), std::string::npos) << c.what << ": " << errors;
        EXPECT_NE(errors.find(c.line), std::string::npos) << c.what << ": " << errors;
        EXPECT_TRUE(Gone("Bad")) << c.what;
        std::string next = "next job " + std::to_string(++n);
        SendJob("Next", next);
        ASSERT_TRUE(PrintsNext(printed, next)) << c.what;
        printed += next;
    }
    for (const std::string& opener : Openers()) EXPECT_EQ(opener, "Next");
}

// A client that stops in the middle of a file and sends nothing more is
// ended after the idle time-out of platform time; its job is dropped.
TEST_F(LpdInput, AConnectionThatStopsInTheMiddleEndsAfterTheTimeOut) {
    testing::internal::CaptureStderr();
    {
        LpdClient client(port_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA1", "JBad\nldfA1\n"), 0);
        ASSERT_TRUE(
            client.Send("\x03"
                        "100 dfA1\n"));
        ASSERT_EQ(client.Answer(), 0);
        ASSERT_TRUE(client.Send("half of it"));
        EXPECT_FALSE(client.EndsWithin(50));
        // The time-out's request may not be out yet when the clock first
        // moves: move it on until the input ends the connection.
        EXPECT_TRUE(Within(10, [&] {
            AdvanceClock(idleSeconds, 0);
            return client.EndsWithin(10);
        }));
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("dropped \"Bad\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("ended after 10 of 100 bytes (the client sent nothing for the idle time-out)"),
              std::string::npos)
        << errors;
    SendJob("Next", "next");
    EXPECT_TRUE(PrintsNext("", "next"));
}

// While the printer is held by another, the job's last answer waits: the
// client keeps the job until it is taken, and the wait counts for neither
// time-out. The jobs that follow on the connection print in the order
// they came.
TEST_F(LpdInput, AJobIsAnsweredOnceTakenAndAConnectionsJobsKeepTheirOrder) {
    MsgPort* port = IExec->CreateMsgPort();
    auto* held = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port, sizeof(IOStdReq)));
    ASSERT_EQ(IExec->OpenDevice(PRINTERNAME, 0, reinterpret_cast<IORequest*>(held), 0), 0);
    LpdClient client(port_);
    ASSERT_EQ(client.ReceiveJob(), 0);
    ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("First")), 0);
    ASSERT_TRUE(
        client.Send("\x03"
                    "5 dfA001vm\n"));
    ASSERT_EQ(client.Answer(), 0);
    ASSERT_TRUE(client.Send(std::string("first\0", 6)));
    EXPECT_FALSE(client.RepliesWithin(200)) << "answered before the printer took the job";
    AdvanceClock(idleSeconds + 1, 0);  // the wait for the printer is not the client's silence
    IExec->CloseDevice(reinterpret_cast<IORequest*>(held));
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(held));
    IExec->DeleteMsgPort(port);
    EXPECT_EQ(client.Answer(), 0);
    EXPECT_EQ(Printed(), "first");
    std::string printed = "first";
    for (int i = 0; i < 30; ++i) {
        std::string data = " job " + std::to_string(i);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("Next")), 0) << i;
        ASSERT_EQ(client.SendDataFile("dfA001vm", data), 0) << i;
        printed += data;
        EXPECT_EQ(Printed(), printed) << "answered before printed";
    }
}

class FullLpdInput : public LpdInput {
protected:
    void SetUp() override {
        settings_ = "[parallel.device]\nunit0 = device:/dev/full\n";
        LpdInput::SetUp();
    }
};

// The client keeps a job the printer did not take: its answer is a 1.
TEST_F(FullLpdInput, AJobNotTakenIsAnsweredNo) {
    testing::internal::CaptureStderr();
    {
        LpdClient client(port_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("Full")), 0);
        EXPECT_EQ(client.SendDataFile("dfA001vm", "data"), 1);
        EXPECT_TRUE(client.EndsWithin(10000));
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("spoolsteward: lpd: dropped \"Full\" from 127.0.0.1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the job failed at printer.device"), std::string::npos) << errors;
}

class SlowLpdInput : public LpdInput {
protected:
    void SetUp() override {
        settings_ = "lpdport_timeout = 1000\nlpdport_joblimit = 100\n";
        LpdInput::SetUp();
    }
};

// A client that never stalls for the idle time-out is ended by the job's
// time limit, counted from the connection or from its last job; its job
// is dropped.
TEST_F(SlowLpdInput, AJobPastItsTimeLimitIsDropped) {
    testing::internal::CaptureStderr();
    {
        LpdClient client(port_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("Whole")), 0);
        AdvanceClock(80, 0);
        ASSERT_EQ(client.SendDataFile("dfA001vm", "whole"), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("Slow")), 0);
        ASSERT_TRUE(
            client.Send("\x03"
                        "100 dfA001vm\n"));
        ASSERT_EQ(client.Answer(), 0);
        ASSERT_TRUE(client.Send("half of it"));
        AdvanceClock(80, 0);
        EXPECT_FALSE(client.EndsWithin(50)) << "cut before its own time limit";
        // The limit's request may not be out yet when the clock first
        // moves: move it on until the input ends the connection.
        EXPECT_TRUE(Within(10, [&] {
            AdvanceClock(20, 0);
            return client.EndsWithin(10);
        }));
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("dropped \"Slow\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("ended after 10 of 100 bytes (the job took longer than the port's time limit)"),
              std::string::npos)
        << errors;
    EXPECT_EQ(Printed(), "whole");
}

TEST_F(LpdInput, RemovingJobsIsRefused) {
    LpdClient client(port_);
    ASSERT_TRUE(client.Send("\x05spoolsteward root 1\n"));
    EXPECT_EQ(client.ReadToEnd(), "spoolsteward: jobs are not removed through this port\n");
}

TEST_F(LpdInput, QueueStateWithoutTheProgramSaysSo) {
    for (const char* command : {"\x03spoolsteward\n", "\x04spoolsteward\n"}) {
        LpdClient client(port_);
        ASSERT_TRUE(client.Send(command));
        EXPECT_EQ(client.ReadToEnd(), "spoolsteward: the queue is not available\n");
    }
}

// The test is the program: it serves the public port that lists the
// queue, and the input shows that listing to the LPD client.
TEST_F(LpdInput, QueueStateListsTheProgramsQueue) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    port->mp_Node.ln_Name = const_cast<STRPTR>("SPOOLSTEWARD");
    IExec->AddPort(port);
    const char listing[] =
        "1\tQuarterly Report\tsw000Quarterly Report\t1\t11\t20-Dec-26 23:00:05\tactive printing\t7\t17900 0 0";
    std::vector<std::string> asked;
    for (bool longForm : {false, true}) {
        std::future<std::string> answer = std::async(std::launch::async, [this, longForm] {
            LpdClient client(port_);
            client.Send(longForm ? "\x04spoolsteward ann\n" : "\x03spoolsteward\n");
            return client.ReadToEnd();
        });
        IExec->WaitPort(port);
        auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(port));
        ASSERT_NE(message, nullptr);
        asked.push_back(message->cm_Line);
        message->cm_Result = RETURN_OK;
        message->cm_Reply = static_cast<STRPTR>(IExec->AllocVec(sizeof listing, MEMF_PUBLIC));
        std::memcpy(message->cm_Reply, listing, sizeof listing);
        IExec->ReplyMsg(&message->cm_Message);
        std::string text = answer.get();
        EXPECT_EQ(text.rfind("1   -          Quarterly Report", 0), 0u) << text;  // no spool file, no owner
        EXPECT_NE(text.find("11 bytes"), std::string::npos) << text;
        EXPECT_NE(text.find("active printing\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("sw000Quarterly Report") != std::string::npos, longForm) << text;
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"jobs long", "jobs long"}));
    IExec->RemPort(port);
    IExec->DeleteMsgPort(port);
}

}  // namespace

// A document the printer type cannot print is answered with a failure
// once its data file has come: nothing prints, and the line on standard
// error says why.
TEST_F(LpdInput, ADocumentThePrinterCannotPrintIsAnsweredWithAFailure) {
    testing::internal::CaptureStderr();
    {
        LpdClient client(port_);
        ASSERT_EQ(client.ReceiveJob(), 0);
        ASSERT_EQ(client.SendControlFile("cfA001vm", ControlFile("Scan")), 0);
        EXPECT_EQ(client.SendDataFile("dfA001vm", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), 1);
        EXPECT_TRUE(client.EndsWithin(10000));
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("spoolsteward: lpd: dropped \"Scan\" from 127.0.0.1:"), std::string::npos) << errors;
    EXPECT_NE(errors.find(": PNG cannot be printed on the generic printer of the printer preferences"),
              std::string::npos)
        << errors;
    EXPECT_EQ(Printed(), "");
}
