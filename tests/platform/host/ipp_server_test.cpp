// The IPP printer inside a booted machine, through a real socket, on bad
// input: a request that is no HTTP or no IPP is answered 400 and its
// connection ends; a document whose chunks never end aborts its job after
// the idle time-out of platform time, while another client is served
// meanwhile; a document cut short aborts its job with the reason.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/bridge.h"
#include "platform/command_message.h"
#include "support/booted_platform.h"
#include "support/ipp_client.h"
#include "support/lpd_client.h"
#include "support/program_process.h"

namespace {

const int idleSeconds = 30;
const int jobSeconds = 100;

ssize_t Append(void* context, ipp_uchar_t* buffer, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<char*>(buffer), bytes);
    return static_cast<ssize_t>(bytes);
}

class IppInput : public BootedPlatform {
protected:
    void SetUp() override {
        hostConf_ = "[bridge]\nippport = " + std::to_string(port_) +
                    "\nippport_timeout = " + std::to_string(idleSeconds) +
                    "\nippport_joblimit = " + std::to_string(jobSeconds) + "\n";
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(bridge::StartBridge());
        HostProgramReady();
    }
    void TearDown() override {
        if (booted_) bridge::StopBridge();
        BootedPlatform::TearDown();
    }

    // A Print-Job's attributes as they go on the wire.
    std::string PrintJobAttributes() {
        IppClient client(port_);
        ipp_t* request = client.Request(IPP_OP_PRINT_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "Stalled");
        std::string bytes;
        ippWriteIO(&bytes, &Append, 1, nullptr, request);
        ippDelete(request);
        return bytes;
    }

    // The state and message of the newest ended job.
    std::pair<int, std::string> LastEnded() {
        IppClient client(port_);
        ipp_t* request = client.Request(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
        const char* wanted[] = {"job-state", "job-state-message"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        ipp_t* answer = client.Send(request);
        std::pair<int, std::string> last{0, ""};
        if (!answer) return last;
        ipp_attribute_t* state = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
        ipp_attribute_t* message = ippFindAttribute(answer, "job-state-message", IPP_TAG_TEXT);
        if (state) last.first = ippGetInteger(state, 0);
        if (message) last.second = ippGetString(message, 0, nullptr);
        ippDelete(answer);
        return last;
    }

    const int port_ = FreeLoopbackPort();
};

// The program's command port as the test plays it: each line asked gets
// the answer `answer` gives, until `done` holds; no answer yet (nullopt)
// holds the line, asked again the next round. Platform time moves on
// meanwhile, `clockStep` microseconds a round, for the printer's waits.
void PlayProgram(const std::function<std::optional<std::string>(const std::string&)>& answer,
                 const std::function<bool()>& done, int clockStep = 50000) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    port->mp_Node.ln_Name = const_cast<STRPTR>("SPOOLSTEWARD");
    IExec->AddPort(port);
    std::vector<CommandMessage*> held;
    for (int round = 0; round < 2000 && !done(); ++round) {
        std::vector<CommandMessage*> asked;
        asked.swap(held);
        while (auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(port))) asked.push_back(message);
        for (CommandMessage* message : asked) {
            std::optional<std::string> reply = answer(message->cm_Line);
            if (!reply) {
                held.push_back(message);
                continue;
            }
            message->cm_Result = RETURN_OK;
            message->cm_Reply = static_cast<STRPTR>(IExec->AllocVec(reply->size() + 1, MEMF_PUBLIC));
            std::memcpy(message->cm_Reply, reply->c_str(), reply->size() + 1);
            IExec->ReplyMsg(&message->cm_Message);
        }
        AdvanceClock(0, clockStep);
        usleep(2000);
    }
    for (CommandMessage* message : held) IExec->PutMsg(port, &message->cm_Message);
    // As the program's own port goes: a command that came meanwhile is
    // answered, so that its sender does not wait for ever.
    IExec->Forbid();
    IExec->RemPort(port);
    IExec->Permit();
    while (auto* message = reinterpret_cast<CommandMessage*>(IExec->GetMsg(port))) {
        message->cm_Result = RETURN_ERROR;
        message->cm_Reply = nullptr;
        IExec->ReplyMsg(&message->cm_Message);
    }
    IExec->DeleteMsgPort(port);
}

// The program may answer the journal before it has read the notice of the
// job's spool file: the job is looked for again, and found in the queue,
// not taken for one printed past it.
TEST_F(IppInput, AJobSpooledLaterThanAskedIsFoundInTheQueue) {
    testing::internal::CaptureStderr();
    std::map<std::string, int> asked;
    const std::string listing =
        "1\tDoc\tsw000Doc\t1\t5\t04-Jan-27 10:00:00\tpaused\t7\t18266 600 0\n"
        "2\t<< Next Job >>\t\t1\t0\t\tmarker paused\t0\t";
    // The client prints, then asks for the job until it has left the
    // hand-over; the program's port is played meanwhile.
    std::future<std::string> message = std::async(std::launch::async, [this] {
        int id = IppClient(port_).Print("hello\n", "Doc", "text/plain");
        std::string text;
        for (int n = 0; n < 1000 && id > 0; ++n) {
            text = IppClient(port_).Job(id).message;
            if (text != "on its way into Spoolsteward's queue") break;
            usleep(2000);
        }
        return text;
    });
    PlayProgram(
        [&](const std::string& line) -> std::optional<std::string> {
            int n = ++asked[line];
            if (line == "journal") return "5";
            if (line == "journal 5") return n == 1 ? "" : "6\tspooled\tsw000Doc\t\t0";
            if (line == "jobs long") return listing;
            return "";
        },
        [&] { return message.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    testing::internal::GetCapturedStderr();
    EXPECT_GE(asked["journal 5"], 2);
    EXPECT_EQ(message.get(), "paused in Spoolsteward's queue");
}

// A job that printed and left the queue while its hand-over was still
// asking the journal where it went: a refresh read those events first,
// before the job had its file; the job learns them all the same.
TEST_F(IppInput, AJobThatPrintedBeforeItWasAdoptedEnds) {
    testing::internal::CaptureStderr();
    std::atomic<bool> refreshed{false};
    const std::string marker = "1\t<< Next Job >>\t\t1\t0\t\tmarker active\t0\t";
    std::future<IppClient::JobView> view = std::async(std::launch::async, [&] {
        int id = IppClient(port_).Print("hello\n", "Doc", "text/plain");
        IppClient::JobView job;
        for (int n = 0; n < 1000 && id > 0; ++n) {
            job = IppClient(port_).Job(id);
            if (job.state == IPP_JSTATE_COMPLETED || (refreshed && job.message == "waiting in Spoolsteward's queue"))
                break;
            usleep(2000);
        }
        return job;
    });
    PlayProgram(
        [&](const std::string& line) -> std::optional<std::string> {
            if (line == "journal") return "5";
            if (line == "jobs long") return marker;
            // The hand-over's question waits until a refresh has read the
            // job's whole way through the queue.
            if (line == "journal 5") {
                if (!refreshed) return std::nullopt;
                return "6\tspooled\tsw000Doc\t\t0";
            }
            if (line == "journal 0") {
                refreshed = true;
                return "6\tspooled\tsw000Doc\t\t0\n7\tprinted\tsw000Doc\t\t0\n8\tremoved\tsw000Doc\t\t0";
            }
            return "";
        },
        [&] { return view.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    testing::internal::GetCapturedStderr();
    IppClient::JobView job = view.get();
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED) << job.message;
}

// More events than the journal keeps came between two refreshes: a job
// that left the queue meanwhile ends, saying that which way is lost, and
// one renamed meanwhile is found under its new name by its stable number.
TEST_F(IppInput, AGapInTheJournalLeavesNoJobPending) {
    testing::internal::CaptureStderr();
    std::atomic<bool> gap{false};
    const std::string before =
        "1\tA\tsw000A\t1\t5\t04-Jan-27 10:00:00\tpaused\t7\t18266 600 0\n"
        "2\tB\tsw001B\t1\t5\t04-Jan-27 10:00:00\tpaused\t8\t18266 600 0\n"
        "3\t<< Next Job >>\t\t1\t0\t\tmarker paused\t0\t";
    const std::string after =
        "1\tBee\tsw002Bee\t1\t5\t04-Jan-27 10:00:00\tpaused\t8\t18266 600 0\n"
        "2\t<< Next Job >>\t\t1\t0\t\tmarker paused\t0\t";
    std::future<std::pair<IppClient::JobView, IppClient::JobView>> views = std::async(std::launch::async, [&] {
        int a = IppClient(port_).Print("a\n", "A", "text/plain");
        int b = IppClient(port_).Print("b\n", "B", "text/plain");
        for (int n = 0; n < 1000 && a > 0 && b > 0; ++n) {
            if (IppClient(port_).Job(a).message == "paused in Spoolsteward's queue" &&
                IppClient(port_).Job(b).message == "paused in Spoolsteward's queue")
                break;
            usleep(2000);
        }
        gap = true;
        // The printer reads the program again when it next refreshes, which
        // a loaded host may bring a little after the first question.
        IppClient::JobView viewA = IppClient(port_).Job(a);
        for (int n = 0; n < 1000 && viewA.state != IPP_JSTATE_COMPLETED; ++n) {
            usleep(5000);
            viewA = IppClient(port_).Job(a);
        }
        return std::make_pair(viewA, IppClient(port_).Job(b));
    });
    PlayProgram(
        [&](const std::string& line) -> std::optional<std::string> {
            if (line == "journal") return "5";
            if (line == "jobs long") return gap ? after : before;
            if (line.rfind("journal ", 0) != 0) return "";
            ULONG seen = std::stoul(line.substr(8));
            if (gap) return seen < 1000 ? "1000\tremoved\tsw500Other\t\t0" : "";
            return seen < 6   ? "6\tspooled\tsw000A\t\t0\n7\tspooled\tsw001B\t\t0"
                   : seen < 7 ? "7\tspooled\tsw001B\t\t0"
                              : "";
        },
        [&] { return views.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    testing::internal::GetCapturedStderr();
    auto [a, b] = views.get();
    EXPECT_EQ(a.state, IPP_JSTATE_COMPLETED) << a.message;
    EXPECT_EQ(a.reasons, "job-completed-with-warnings");
    EXPECT_EQ(a.message, "it left Spoolsteward's queue, printed or removed: the queue's journal no longer tells which");
    EXPECT_EQ(b.state, IPP_JSTATE_PENDING) << b.message;
    EXPECT_EQ(b.name, "Bee");
}

// The answer to a document waits while its job moves on by itself, so
// that a client asking right after learns its end: a job that prints at
// once is answered completed; one that goes on printing, processing once
// the wait is over; one that waits paused, at once.
TEST_F(IppInput, TheAnswerToADocumentWaitsWhileItsJobMovesOn) {
    struct Case {
        const char* state;  // the job's state words in the queue's listing
        int printedAfter;   // listings asked before the journal tells it printed; -1: never
        int answerState;
        const char* message;
    } cases[] = {
        {"active printing", 2, IPP_JSTATE_COMPLETED, "printed"},
        {"active", 3, IPP_JSTATE_COMPLETED, "printed"},
        {"active printing", -1, IPP_JSTATE_PROCESSING, "printing"},
        {"paused", -1, IPP_JSTATE_PENDING, "paused in Spoolsteward's queue"},
    };
    testing::internal::CaptureStderr();
    int journal = 5;  // the journal's latest event before the case's job
    for (const Case& c : cases) {
        std::string file = "sw00" + std::to_string(journal) + "Doc";
        int listings = 0;
        std::future<IppClient::JobView> answer = std::async(
            std::launch::async, [this] { return IppClient(port_).PrintAnswer("hello\n", "Doc", "text/plain"); });
        PlayProgram(
            [&](const std::string& line) -> std::string {
                bool printed = c.printedAfter >= 0 && listings >= c.printedAfter;
                if (line == "journal") return std::to_string(journal);
                if (line.rfind("journal ", 0) == 0) {
                    std::vector<std::string> events = {"spooled\t" + file};
                    if (printed) events.insert(events.end(), {"printed\t" + file, "removed\t" + file});
                    std::string after;
                    for (int n = std::max(journal, std::stoi(line.substr(8))); n < journal + int(events.size()); ++n)
                        after += std::to_string(n + 1) + "\t" + events[n - journal] + "\t\t0\n";
                    return after;
                }
                if (line != "jobs long") return "";
                ++listings;
                std::string marker = "\t<< Next Job >>\t\t1\t0\t\tmarker active\t0\t";
                if (printed) return "1" + marker;
                return "1\tDoc\t" + file + "\t1\t5\t04-Jan-27 10:00:00\t" + c.state + "\t" + std::to_string(journal) +
                       "\t\n2" + marker;
            },
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            // slower than real time, so that the job's way through the
            // machine fits in the answer's wait
            5000);
        IppClient::JobView job = answer.get();
        EXPECT_EQ(job.state, c.answerState) << c.state << " " << c.printedAfter;
        EXPECT_EQ(job.message, c.message) << c.state << " " << c.printedAfter;
        if (c.answerState == IPP_JSTATE_PENDING) {
            EXPECT_LE(listings, 2) << "answered at once";
        }
        journal += c.printedAfter >= 0 ? 3 : 1;  // the journal goes on without a gap
    }
    testing::internal::GetCapturedStderr();
}

// The copies a client asks for are the marker's while its job passes
// printer.device. The job takes them as it enters the queue, which the
// program may tell only after it has answered the print: they are given
// back once the job is found there, not before.
TEST_F(IppInput, TheMarkersCopiesAreGivenBackOnlyOnceTheJobIsInTheQueue) {
    testing::internal::CaptureStderr();
    int markerCopies = 1, journalReads = 0;
    int copiesAtEntry = 0;  // the marker's as the job entered the queue
    std::future<std::string> message = std::async(std::launch::async, [this] {
        int id = IppClient(port_).Print("hello\n", "Doc", "text/plain", nullptr, "ann", 2);
        std::string text;
        for (int n = 0; n < 1000 && id > 0; ++n) {
            text = IppClient(port_).Job(id).message;
            if (text != "on its way into Spoolsteward's queue") break;
            usleep(2000);
        }
        return text;
    });
    PlayProgram(
        [&](const std::string& line) -> std::optional<std::string> {
            const std::string copies = "job 1 copies ";
            if (line.rfind(copies, 0) == 0) markerCopies = std::stoi(line.substr(copies.size()));
            if (line == "journal") return "5";
            if (line == "journal 5" && ++journalReads == 1) return "";  // the notice not yet read
            if (line == "journal 5") {
                if (!copiesAtEntry) copiesAtEntry = markerCopies;
                return "6\tspooled\tsw000Doc\t\t0";
            }
            if (line.rfind("jobs", 0) == 0)
                return "1\t<< Next Job >>\t\t" + std::to_string(markerCopies) + "\t0\t\tmarker";
            return "";
        },
        [&] {
            return copiesAtEntry && markerCopies == 1 &&
                   message.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.get(), "waiting in Spoolsteward's queue");
    EXPECT_EQ(copiesAtEntry, 2);
    EXPECT_EQ(markerCopies, 1);  // given back
}

// The machine started again in the same process: the IPP input reads the
// new machine's journal from its start, whatever number the journal of
// the machine before had reached.
TEST_F(IppInput, AfterARestartTheNewJournalIsReadFromItsStart) {
    testing::internal::CaptureStderr();
    // A job that enters the queue with event base+1 and prints with
    // base+2, told only once the client has seen it waiting.
    auto printedJob = [this](ULONG base) {
        std::atomic<bool> waited{false};
        std::future<IppClient::JobView> view = std::async(std::launch::async, [&] {
            int id = IppClient(port_).Print("hello\n", "Doc", "text/plain");
            IppClient::JobView job;
            for (int n = 0; n < 1000 && id > 0; ++n) {
                job = IppClient(port_).Job(id);
                if (job.state == IPP_JSTATE_COMPLETED) break;
                if (job.message == "waiting in Spoolsteward's queue") waited = true;
                usleep(2000);
            }
            return job;
        });
        PlayProgram(
            [&](const std::string& line) -> std::optional<std::string> {
                if (line == "journal") return std::to_string(base);
                if (line.rfind("journal ", 0) != 0) return "1\t<< Next Job >>\t\t1\t0\t\tmarker active\t0\t";
                ULONG after = std::stoul(line.substr(8));
                std::string events;
                if (after < base + 1) events += std::to_string(base + 1) + "\tspooled\tsw000Doc\t\t0\n";
                if (after < base + 2 && waited) events += std::to_string(base + 2) + "\tprinted\tsw000Doc\t\t0";
                return events;
            },
            [&] { return view.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return view.get();
    };
    EXPECT_EQ(printedJob(900).state, IPP_JSTATE_COMPLETED);
    bridge::StopBridge();
    Reboot();
    ASSERT_TRUE(bridge::StartBridge());
    HostProgramReady();
    IppClient::JobView again = printedJob(0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.state, IPP_JSTATE_COMPLETED) << again.message;
}

TEST_F(IppInput, WhatIsNoHttpOrNoIppIsABadRequest) {
    for (const std::string& bytes :
         {std::string("HELLO THERE\r\n\r\n"),
          std::string("POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\nContent-Length: -3\r\n\r\n"),
          std::string("POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\nContent-Length: 4\r\n\r\nabcd")}) {
        LpdClient client(port_);
        ASSERT_TRUE(client.Send(bytes));
        std::string answer = client.ReadToEnd();
        EXPECT_EQ(answer.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << bytes << answer;
    }
}

TEST_F(IppInput, ChunksThatNeverEndAbortTheirJobAloneAfterTheTimeOut) {
    testing::internal::CaptureStderr();
    LpdClient stalled(port_);
    std::string attributes = PrintJobAttributes();
    char size[16];
    snprintf(size, sizeof size, "%zx\r\n", attributes.size());
    ASSERT_TRUE(
        stalled.Send("POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\n"
                     "Transfer-Encoding: chunked\r\n\r\n" +
                     std::string(size) + attributes + "\r\n5\r\n%!PS\n\r\n"));
    EXPECT_FALSE(stalled.EndsWithin(50));
    // Another client is served meanwhile.
    IppClient other(port_);
    ipp_t* answer = other.Send(other.Request(IPP_OP_GET_PRINTER_ATTRIBUTES));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(ippGetStatusCode(answer), IPP_STATUS_OK);
    ippDelete(answer);
    EXPECT_TRUE(Within(10, [&] {
        AdvanceClock(idleSeconds, 0);
        return stalled.EndsWithin(10);
    }));
    testing::internal::GetCapturedStderr();
    std::pair<int, std::string> last = LastEnded();
    EXPECT_EQ(last.first, IPP_JSTATE_ABORTED);
    EXPECT_EQ(last.second,
              "the document did not arrive whole: the body ended within a chunk's size (the client sent nothing for "
              "the idle time-out)");
}

// A client that sends a byte now and then is never idle, but its request
// ends at the job's time limit.
TEST_F(IppInput, ARequestThatTricklesOnEndsAtTheJobsTimeLimit) {
    testing::internal::CaptureStderr();
    LpdClient trickle(port_);
    std::string attributes = PrintJobAttributes();
    ASSERT_TRUE(trickle.Send("POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\nContent-Length: " +
                             std::to_string(attributes.size() + 100000) + "\r\n\r\n" + attributes));
    bool answered = false;
    int step = 0;
    for (; step < 20 && !answered; ++step) {
        AdvanceClock(idleSeconds / 2, 0);
        trickle.Send("%");
        answered = trickle.RepliesWithin(20);
    }
    ASSERT_TRUE(answered);
    EXPECT_GE(step * (idleSeconds / 2), jobSeconds);
    // The answer, and the connection's end.
    EXPECT_EQ(trickle.ReadToEnd().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    testing::internal::GetCapturedStderr();
    std::pair<int, std::string> last = LastEnded();
    EXPECT_EQ(last.first, IPP_JSTATE_ABORTED);
    EXPECT_EQ(last.second,
              "the document did not arrive whole: the body ended early (the job took longer than the port's time "
              "limit)");
}

TEST_F(IppInput, ADocumentCutShortAbortsItsJob) {
    std::string attributes = PrintJobAttributes();
    {
        LpdClient cut(port_);
        ASSERT_TRUE(cut.Send("POST /ipp/print HTTP/1.1\r\nContent-Type: application/ipp\r\nContent-Length: " +
                             std::to_string(attributes.size() + 1000) + "\r\n\r\n" + attributes + "%!PS\n"));
    }  // the client goes away
    std::pair<int, std::string> last;
    EXPECT_TRUE(Within(10, [&] {
        last = LastEnded();
        return last.first == IPP_JSTATE_ABORTED;
    }));
    EXPECT_EQ(last.second,
              "the document did not arrive whole: the body ended early (the client closed the connection)");
}

}  // namespace
