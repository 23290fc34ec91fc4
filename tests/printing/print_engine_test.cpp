// The print engine end to end inside one machine: jobs spooled on
// spool.device, printed by the spool server on simulated printers, with
// copies, delay, retries, time-out, FASTPAR, pause, stop, removal and
// DELCOM.
#include "printing/print_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "capture/capture.h"
#include "capture/spool_device.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "devices/sinks/simulated_printer.h"
#include "jobs/selection.h"
#include "printing/delete_command.h"
#include "printing/handle_notices.h"
#include "printing/handle_timers.h"
#include "program/program.h"
#include "support/eventually.h"
#include "support/file_size_limit.h"
#include "support/job_store_fixture.h"
#include "support/spool_client.h"

namespace {

using sinks::SimulatedPrinterState;

class PrintEngineTest : public JobStoreTest {
protected:
    void SetUp() override {
        hostConf_ =
            "[parallel.device]\nunit0 = simulated:Output/par0\nunit1 = simulated:Output/par1\n"
            "unit2 = file:Output/file2\n"
            "[fastpar.device]\nunit0 = simulated:Output/fast0\n";
        JobStoreTest::SetUp();
        settings[OPT_PATCH] = 0;
        settings[OPT_CHKSTATE] = 0;
        deviceCount = 2;
        for (LONG n = 0; n < 2; ++n) {
            std::strcpy(wedgeTable[n].deviceName, "parallel.device");
            wedgeTable[n].deviceUnit = n;
            std::strcpy(wedgeTable[n].outputName, "parallel.device");
            wedgeTable[n].outputUnit = n;
        }
        ASSERT_TRUE(StartCapture());
        ASSERT_TRUE(OpenTimer());
    }
    void TearDown() override {
        Pump([] { return !currentJob; });
        EndDeleteCommands();  // as the program's end does
        CloseTimer();
        StopCapture();
        JobStoreTest::TearDown();
    }

    static void SetLine(ULONG unit, SimulatedPrinterState::Line line, const char* device = "parallel.device") {
        SimulatedPrinterState state;
        state.line = line;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState(device, unit, state));
    }

    // Runs rounds of the main loop for the notices and timers until `done`
    // holds; the condition waits on the server and printer threads, not on
    // platform time. The status is taken after each round.
    bool Pump(const std::function<bool()>& done, int rounds = 5000) {
        for (int i = 0; i < rounds; ++i) {
            ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal | deleteSignal));
            texts_.insert(statusText);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }

    // A client's job on spool.device `unit`; left open when `close` is
    // false (the returned request closes it).
    IOStdReq* Spool(ULONG unit, const std::string& data, bool close = true) {
        IOStdReq* request = spool_client::Open(unit);
        EXPECT_NE(request, nullptr);
        Write(request, data);
        if (close) {
            CloseClient(request);
            return nullptr;
        }
        return request;
    }
    static void Write(IOStdReq* request, const std::string& data, BYTE error = 0) {
        EXPECT_EQ(spool_client::Write(request, data), error);
    }
    static void CloseClient(IOStdReq* request) { spool_client::Close(request); }

    std::string Output(const std::string& name) const { return Contents("Output/" + name); }
    bool Idle() const { return !currentJob; }
    std::vector<std::string> SpoolFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(drawer_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("sw", 0) == 0) names.push_back(name);
        }
        return names;
    }

    std::set<std::string> texts_;
};

TEST_F(PrintEngineTest, ThreeCopiesThenAnUnlockedJobGoesWithItsFile) {
    SimulatedPrinterState slow;
    slow.bytesPerSecond = 30000;  // each copy is one piece that waits for a tenth of a second of platform time
    ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 0, slow));
    nextJobMarker->printCount = 3;
    const std::string data(3000, 'a');
    Spool(0, "@{SWCMD:NAMEJOB/Letter}" + std::string(1, '\0') + data);
    for (const std::string copy : {"Letter (1/3) ... ", "Letter (2/3) ... ", "Letter (3/3) ... "}) {
        auto shown = [&] { return std::string(statusText).rfind(copy, 0) == 0; };
        ASSERT_TRUE(Pump(shown)) << copy;
        // The printer's pause may start after the clock moved: move it until the copy is done.
        for (int tries = 0; tries < 1000 && shown(); ++tries) {
            AdvanceClock(1, 0);
            Pump([&] { return !shown(); }, 10);
        }
    }
    ASSERT_TRUE(Pump([&] { return Idle() && !FindJob("sw000Letter"); }));
    EXPECT_EQ(Output("par0"), data + data + data);
    EXPECT_TRUE(SpoolFiles().empty());
    EXPECT_STREQ(statusText, "No print in progress");
}

TEST_F(PrintEngineTest, ALockedJobStaysHeldWithItsFile) {
    nextJobMarker->printCount = 3;
    IOStdReq* client = Spool(0, "@{SWCMD:NAMEJOB/Letter}" + std::string(1, '\0') + "text", false);
    ASSERT_TRUE(Pump([&] { return FindJob("sw000Letter") != nullptr; }));
    FindJob("sw000Letter")->locked = 1;
    CloseClient(client);
    ASSERT_TRUE(Pump([&] { return Idle() && FindJob("sw000Letter")->active == 0; }));
    Job* job = FindJob("sw000Letter");
    EXPECT_EQ(job->copyNumber, 1);
    EXPECT_EQ(Output("par0"), "texttexttext");
    EXPECT_EQ(SpoolFiles(), std::vector<std::string>{"sw000Letter"});
}

TEST_F(PrintEngineTest, PrintDelayCountsAndSendsOnTheSixthTick) {
    printDelay = 5;
    IOStdReq* client = Spool(0, "slow job", false);
    ASSERT_TRUE(Pump([&] { return delaying != 0; }));
    EXPECT_STREQ(statusText, "Delay printing");
    for (ULONG tick = 1; tick <= 5; ++tick) {
        AdvanceClock(1, 0);
        ASSERT_TRUE(Pump([&] { return delayElapsed == tick; }));
        EXPECT_TRUE(delaying);
        EXPECT_EQ(statusLevel, tick);
        EXPECT_EQ(statusMaximum, 5u);
    }
    AdvanceClock(1, 0);
    ASSERT_TRUE(Pump([&] { return printing != 0; }));
    EXPECT_EQ(delaying, 0);
    CloseClient(client);
    ASSERT_TRUE(Pump([&] { return Idle() && SpoolFiles().empty(); }));
    EXPECT_EQ(Output("par0"), "slow job");
}

TEST_F(PrintEngineTest, PrintDelayMinusOneWaitsForTheCompleteFile) {
    printDelay = -1;
    IOStdReq* client = Spool(0, "whole", false);
    ASSERT_TRUE(Pump([&] { return delaying != 0; }));
    AdvanceClock(30, 0);
    Pump([] { return false; });  // nothing of the engine's runs meanwhile
    EXPECT_TRUE(delaying);
    EXPECT_EQ(printing, 0);
    CloseClient(client);
    ASSERT_TRUE(Pump([&] { return Idle() && SpoolFiles().empty(); }));
    EXPECT_EQ(Output("par0"), "whole");
}

TEST_F(PrintEngineTest, ACompleteJobIsNeverDelayed) {
    printDelay = 5;
    MakeSpoolFile("sw000done", 10);
    AddJob("sw000done", 10);
    StartNextJob();
    EXPECT_EQ(delaying, 0);
    ASSERT_TRUE(Pump([&] { return Idle(); }));
    EXPECT_EQ(Output("par0"), std::string(10, 'x'));
}

TEST_F(PrintEngineTest, TimeOutGivesUpAtTheFifthRefusal) {
    RequesterWatch watch;
    settings[OPT_CHKSTATE] = 1;
    LONG timeout = 10;
    settings[OPT_TIMEOUT] = reinterpret_cast<intptr_t>(&timeout);
    SetLine(0, SimulatedPrinterState::OffLine);
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    StartNextJob();
    std::vector<LONG> refusals;
    for (LONG expected = 3; expected <= 18 && currentJob; expected += 3) {
        ASSERT_TRUE(Pump([&] { return !currentJob || notReadyTime == expected; }));
        refusals.push_back(notReadyTime);
        if (currentJob) {
            EXPECT_STREQ(statusText, "Printer not ready !? (off line)");
            AdvanceClock(3, 0);
        }
    }
    EXPECT_EQ(refusals, (std::vector<LONG>{3, 6, 9, 12, 12}));  // counted after the refusals at 0, 3, 6, 9, 12
    EXPECT_EQ(currentJob, nullptr);
    EXPECT_EQ(FirstJob(), nextJobMarker);
    ASSERT_TRUE(Pump([&] { return !watch.Texts().empty(); }));
    EXPECT_EQ(watch.Texts()[0], "Printer not ready !?");
}

// The status line names what the printer's status tells of its state.
TEST_F(PrintEngineTest, NotReadySaysWhyAsThePrinterTellsIt) {
    settings[OPT_CHKSTATE] = 1;
    const struct {
        SimulatedPrinterState::Line line;
        const char* text;
    } cases[] = {
        {SimulatedPrinterState::OffLine, "Printer not ready !? (off line)"},
        {SimulatedPrinterState::Busy, "Printer not ready !? (busy)"},
        {SimulatedPrinterState::PaperOut, "Printer not ready !? (paper out)"},
    };
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    SetLine(0, cases[0].line);
    StartNextJob();
    for (const auto& c : cases) {
        SetLine(0, c.line);
        AdvanceClock(3, 0);  // the next retry asks the printer again
        EXPECT_TRUE(Pump([&] { return std::strcmp(statusText, c.text) == 0; })) << c.text << ": " << statusText;
    }
    SetLine(0, SimulatedPrinterState::OnLine);
    AdvanceClock(3, 0);
    ASSERT_TRUE(Pump([&] { return Idle(); }));
    EXPECT_STREQ(statusText, "No print in progress");
}

struct TimeoutCase {
    bool given;
    LONG value;
    bool givesUpAtOnce;
};

class TimeoutCases : public PrintEngineTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutCases, FirstRefusal) {
    RequesterWatch watch;
    settings[OPT_CHKSTATE] = 1;
    LONG timeout = GetParam().value;
    settings[OPT_TIMEOUT] = GetParam().given ? reinterpret_cast<intptr_t>(&timeout) : 0;
    SetLine(0, SimulatedPrinterState::OffLine);
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return !currentJob || notReadyTime == 3; }));
    EXPECT_EQ(currentJob == nullptr, GetParam().givesUpAtOnce);
    if (!GetParam().givesUpAtOnce) {
        for (int n = 2; n <= 20; ++n) {  // retried for as long as it takes
            AdvanceClock(3, 0);
            ASSERT_TRUE(Pump([&] { return notReadyTime == 3 * n; }));
        }
        SetLine(0, SimulatedPrinterState::OnLine);
        AdvanceClock(3, 0);
        ASSERT_TRUE(Pump([&] { return Idle(); }));
        EXPECT_EQ(Output("par0"), std::string(10, 'x'));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeoutCases,
                         ::testing::Values(TimeoutCase{false, 0, false}, TimeoutCase{true, 0, false},
                                           TimeoutCase{true, -1, true}));

TEST_F(PrintEngineTest, CheckStateOffAcceptsAnOffLinePrinter) {
    SetLine(0, SimulatedPrinterState::OffLine);
    MakeSpoolFile("sw000a", 10);
    AddJob("sw000a", 10);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return printing != 0; }));
    SetLine(0, SimulatedPrinterState::OnLine);
    ASSERT_TRUE(Pump([&] { return Idle(); }));
}

struct FastParCase {
    ULONG unit;
    const char* output;
};

class FastParCases : public PrintEngineTest, public ::testing::WithParamInterface<FastParCase> {};

TEST_P(FastParCases, Device) {
    settings[OPT_FASTPAR] = 1;
    fastParAvailable = TRUE;
    std::strcpy(wedgeTable[0].outputName, "PARALLEL.DEVICE");  // the name is compared ignoring case
    MakeSpoolFile("sw000a", 5);
    AddJob("sw000a", 5, 1, static_cast<UWORD>(GetParam().unit));
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return Idle(); }));
    EXPECT_EQ(Output(GetParam().output), "xxxxx");
}

INSTANTIATE_TEST_SUITE_P(Cases, FastParCases, ::testing::Values(FastParCase{0, "fast0"}, FastParCase{1, "par1"}));

TEST_F(PrintEngineTest, PauseKeepsTheJobCurrentAndResumes) {
    SetLine(0, SimulatedPrinterState::OffLine);
    const std::string data(20000, 'p');
    MakeFile("sw000a", data, nullptr);
    Job* job = AddJob("sw000a", 20000);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return printing != 0; }));
    ToggleJobActive(job);
    SetLine(0, SimulatedPrinterState::OnLine);
    ASSERT_TRUE(Pump([&] { return progressBytes > 0; }));
    EXPECT_EQ(currentJob, job);
    EXPECT_TRUE(printing);
    EXPECT_LT(progressBytes, 20000u);
    ToggleJobActive(job);
    ASSERT_TRUE(Pump([&] { return Idle(); }));
    EXPECT_EQ(Output("par0"), data);
}

// Stop, in print or while the job waits for the printer: the job stays in
// the queue with its file, paused and back at its first copy, and the job
// behind it prints instead.
TEST_F(PrintEngineTest, StopPausesTheJobInPrintOrWaitingAndTheNextPrints) {
    for (bool waiting : {false, true}) {
        settings[OPT_CHKSTATE] = waiting ? 1 : 0;  // with the check an off-line printer refuses the print
        SetLine(0, SimulatedPrinterState::OffLine);
        MakeFile("sw000held", std::string(20000, 'h'), nullptr);
        Job* held = AddJob("sw000held", 20000, 3);
        MakeSpoolFile("sw000next", 4);
        AddJob("sw000next", 4);
        StartNextJob();
        ASSERT_TRUE(Pump([&] {
            return currentJob == held &&
                   (waiting ? std::string(statusText) == "Printer not ready !? (off line)" : printing != 0);
        })) << waiting;
        held->copyNumber = 2;
        // A waiting job's printer is ready again before the Stop, so that the
        // next job's request is taken at once (the retry would wait for
        // platform time); a printing job's printer would print it then.
        if (waiting) SetLine(0, SimulatedPrinterState::OnLine);
        HoldCurrentJob();
        EXPECT_EQ(held->active, 0) << waiting;
        EXPECT_EQ(held->copyNumber, 1) << waiting;
        EXPECT_NE(currentJob, held) << waiting;
        SetLine(0, SimulatedPrinterState::OnLine);
        ASSERT_TRUE(Pump([&] { return Idle() && !FindJob("sw000next"); })) << waiting;
        EXPECT_EQ(FindJob("sw000held"), held) << waiting;
        EXPECT_TRUE(HostExists("sw000held")) << waiting;
        EXPECT_EQ(Output("par0"), "xxxx") << waiting;
        RemoveJob(held);
        std::filesystem::remove(std::filesystem::path(root_) / "Output/par0");
    }
}

// The server still has the file open as the job goes: the file goes
// when the server's answer to the abort comes back to the main loop,
// which meanwhile waits for nothing (no time passes on the clock).
TEST_F(PrintEngineTest, RemovingThePrintingJobStopsItAndDeletesTheFile) {
    SetLine(0, SimulatedPrinterState::OffLine);
    MakeFile("sw000a", std::string(20000, 'r'), nullptr);
    Job* job = AddJob("sw000a", 20000);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return printing != 0; }));
    DateStamp before{}, after{};
    IDOS->DateStamp(&before);
    RemoveJob(job);
    IDOS->DateStamp(&after);
    EXPECT_EQ(IDOS->CompareDates(&before, &after), 0);
    EXPECT_EQ(currentJob, nullptr);
    EXPECT_TRUE(Pump([&] { return SpoolFiles().empty(); }));
    SetLine(0, SimulatedPrinterState::OnLine);
    EXPECT_LE(Output("par0").size(), 4096u);
}

TEST_F(PrintEngineTest, RemovingAJobStillSpooledDropsTheRest) {
    settings[OPT_PAUSED] = 1;
    nextJobMarker->active = 0;
    IOStdReq* client = Spool(0, "begin", false);
    ASSERT_TRUE(Pump([&] { return FindJob("sw000test") != nullptr; }));
    RemoveJob(FindJob("sw000test"));
    ASSERT_TRUE(Pump([&] { return SpoolFiles().empty(); }));  // the server has the abort
    Write(client, "rest", IOERR_ABORTED);                     // and makes no file of it again
    CloseClient(client);
    Pump([&] { return false; });
    EXPECT_TRUE(SpoolFiles().empty());
    EXPECT_EQ(FindJob("sw000test"), nullptr);
}

struct DeleteCase {
    const char* command;
    bool fileStays;
    bool failure;
};

class DeleteCommandCases : public PrintEngineTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCommandCases, Disposal) {
    RequesterWatch watch;
    settings[OPT_DELCOM] = reinterpret_cast<intptr_t>(GetParam().command);
    MakeSpoolFile("sw000a", 3);
    AddJob("sw000a", 3);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return Idle() && deleteSignal != 0; }));  // the command started
    EXPECT_TRUE(Pump([&] { return HostExists("sw000a") == GetParam().fileStays; }));
    if (GetParam().failure) {
        ASSERT_TRUE(Pump([&] { return !watch.Texts().empty(); }));
        EXPECT_EQ(watch.Texts()[0], std::string(GetParam().command) + " failed ... deleting file");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteCommandCases,
                         ::testing::Values(DeleteCase{"test -f %s", true, false}, DeleteCase{"false %s", false, true},
                                           DeleteCase{"rm %s", false, false}));

// DELCOM runs beside the main loop: the removal returns while the command
// still waits (here at a pipe, for the test), and the file goes when the
// command has ended.
TEST_F(PrintEngineTest, TheDeleteCommandRunsBesideTheMainLoop) {
    std::string pipe = (drawer_ / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    settings[OPT_DELCOM] = reinterpret_cast<intptr_t>("read x < pipe && rm %s");  // in the drawer
    MakeSpoolFile("sw000a", 3);
    Job* job = AddJob("sw000a", 3);
    std::atomic<bool> returned{false}, returnedFirst{false};
    std::thread command([&] {
        returnedFirst = Eventually([&] { return returned.load(); });  // bounded, should the removal wait
        std::ofstream(pipe) << "x\n";
    });
    RemoveJob(job);
    returned = true;
    command.join();
    EXPECT_TRUE(returnedFirst);
    EXPECT_TRUE(Pump([&] { return !HostExists("sw000a"); }));
    settings[OPT_DELCOM] = 0;
}

TEST(DeleteCommand, AJobNameIsQuotedForTheShell) {
    char command[DELETE_COMMAND_SIZE];
    ASSERT_TRUE(BuildDeleteCommand("cp %s keep", "sw000it's $(touch x)`y`", command));
    EXPECT_STREQ(command, "cp 'sw000it'\\''s $(touch x)`y`' keep");
    EXPECT_FALSE(BuildDeleteCommand(std::string(64, 'c').c_str(), "sw000a", command));
    EXPECT_FALSE(BuildDeleteCommand((std::string(60, 'c') + "%s").c_str(), std::string(200, 'n').c_str(), command));
}

TEST_F(PrintEngineTest, AHostileJobNameRunsNoCommandOfItsOwn) {
    const char* name = "sw000a'b $(touch pwned)";
    MakeSpoolFile(name, 3);
    settings[OPT_DELCOM] = reinterpret_cast<intptr_t>("cp %s copy");
    AddJob(name, 3);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return Idle(); }));
    EndDeleteCommands();  // the command has run
    EXPECT_FALSE(HostExists("pwned"));
    EXPECT_EQ(ReadHostFile("copy"), "xxx");  // the one file, by its whole name
}

// Each new spool file takes the lowest free number of its name, also after
// a job of that name has gone and however many of it are queued.
TEST_F(PrintEngineTest, ANewSpoolFileTakesTheLowestFreeNumberOfItsName) {
    settings[OPT_PAUSED] = 1;
    nextJobMarker->active = 0;
    auto spoolAs = [&](const char* expected) {
        Spool(0, "@{SWCMD:NAMEJOB/Same}" + std::string(1, '\0') + "data");
        EXPECT_TRUE(Pump([&] { return FindJob(expected) && FindJob(expected)->size != 0; })) << expected;
    };
    for (const char* name : {"sw000Same", "sw001Same", "sw002Same"}) spoolAs(name);
    RemoveJob(FindJob("sw001Same"));
    spoolAs("sw001Same");
    spoolAs("sw003Same");
    EXPECT_EQ(SpoolFiles().size(), 4u);
}

TEST_F(PrintEngineTest, AJobWhoseSpoolFailedLeavesNoSelectionBehind) {
    settings[OPT_PAUSED] = 1;
    nextJobMarker->active = 0;
    Spool(0, "");  // a job that stored nothing is removed when its file is done
    ASSERT_TRUE(Pump([&] { return SpoolFiles().empty() && !FindJob("sw000test"); }));
    bool listed = false;
    for (Job* job = FirstJob(); job; job = NextJob(job)) listed = listed || job == selectedJob;
    EXPECT_TRUE(listed);
}

// A restored job may carry the longest name a job can have; the server
// must find its file by that whole name.
TEST_F(PrintEngineTest, ARestoredJobWithTheLongestNamePrints) {
    const std::string name = "sw000" + std::string(MAX_JOB_NAME_LENGTH, 'n');
    MakeSpoolFile(name, 7);
    Restart();  // no index: the drawer scan restores it, below the marker
    Job* job = FindJob(name.c_str());
    ASSERT_NE(job, nullptr);
    UnlinkJob(job);
    InsertNewJob(job);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return Idle() && !FindJob(name.c_str()); }));
    EXPECT_EQ(Output("par0"), std::string(7, 'x'));
}

// The server reads AUTOFF when a print ends, while another task may flip it
// at any moment: the flip of a print under way shows at its end. The flip
// comes from a thread that synchronises with nobody afterwards, so that a
// torn or racy access would show under ThreadSanitizer.
TEST_F(PrintEngineTest, AutoFormFeedFlippedDuringAPrintShowsAtItsEnd) {
    for (bool on : {true, false}) {
        SetLine(0, SimulatedPrinterState::OffLine);  // CHKSTATE is off: the print starts and waits
        MakeSpoolFile("sw000a", 5);
        AddJob("sw000a", 5);
        StartNextJob();
        ASSERT_TRUE(Pump([&] { return printing != 0; }));
        std::atomic<bool> flipped{false};
        std::thread flipper([&] {
            ToggleSetting(OPT_AUTOFF);
            flipped.store(true, std::memory_order_relaxed);
        });
        while (!flipped.load(std::memory_order_relaxed)) std::this_thread::yield();
        EXPECT_EQ(SettingOn(OPT_AUTOFF), on);
        SetLine(0, SimulatedPrinterState::OnLine);
        ASSERT_TRUE(Pump([&] { return Idle(); }));
        flipper.join();
        EXPECT_EQ(Output("par0"), on ? "xxxxx\f" : "xxxxx\fxxxxx");
    }
}

std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + i % 26);
    return data;
}

// A disk that refuses a small job at its close: the user may retry, and
// after Cancel the job leaves the queue with the reason, shown once.
TEST_F(PrintEngineTest, ASpoolTheDiskRefusesLeavesTheQueueSayingWhy) {
    RequesterWatch watch;       // Cancel
    nextJobMarker->active = 0;  // new jobs wait, so only the spooling runs
    MakeSpoolFile("sw000other", 10);
    Job* other = AddJob("sw000other", 10);
    other->active = 0;
    FailFileWrites(ERROR_DISK_FULL, 0);
    Spool(0, "@{SWCMD:NAMEJOB/Letter}" + std::string(1, '\0') + "small");
    FailFileWrites(0, 0);
    ASSERT_TRUE(Pump([&] { return !FindJob("sw000Letter") && watch.Texts().size() == 2; }));
    EXPECT_EQ(watch.Texts(),
              (std::vector<std::string>{"sw000Letter: disk is full", "Spooling 'Letter' failed: disk is full"}));
    EXPECT_EQ(SpoolFiles(), std::vector<std::string>{"sw000other"});
    EXPECT_EQ(FindJob("sw000other"), other);

    nextJobMarker->active = 1;
    Spool(0, "fine");
    ASSERT_TRUE(Pump([&] { return Idle() && SpoolFiles().size() == 1; }));
    EXPECT_EQ(Output("par0"), "fine");
    EXPECT_EQ(watch.Texts().size(), 2u);
}

// While its data arrives a spool file's comment says it is not whole, so
// that a kill in the middle leaves a file the next start knows to be a
// part; the end of its data takes the word back.
TEST_F(PrintEngineTest, ASpoolFileIsMarkedIncompleteUntilItsDataEnds) {
    nextJobMarker->active = 0;
    IOStdReq* client = Spool(0, "@{SWCMD:NAMEJOB/Letter}" + std::string(1, '\0') + "text", false);
    ASSERT_TRUE(Pump([&] { return FindJob("sw000Letter") != nullptr; }));
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 INCOMPLETE");
    CloseClient(client);
    ASSERT_TRUE(Pump([&] { return FindJob("sw000Letter")->size == 4; }));
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    EXPECT_EQ(FindJob("sw000Letter")->incomplete, 0);
}

// A spool file deleted by hand while its job waits: the job, locked or
// not, leaves the queue with a word to the user, and the jobs behind it
// print instead of waiting for a printer that is ready all along.
TEST_F(PrintEngineTest, AJobWhoseSpoolFileIsGoneLeavesTheQueueAndTheNextPrints) {
    RequesterWatch watch;
    for (bool locked : {false, true}) {
        MakeSpoolFile("sw000gone", 10);
        MakeSpoolFile("sw000next", 4);
        AddJob("sw000gone", 10, 1, 0, locked);
        AddJob("sw000next", 4);
        ASSERT_TRUE(std::filesystem::remove(drawer_ / "sw000gone"));
        StartNextJob();
        ASSERT_TRUE(Pump([&] { return Idle() && !FindJob("sw000gone") && !FindJob("sw000next"); })) << locked;
        EXPECT_EQ(Output("par0"), "xxxx") << locked;
        EXPECT_EQ(watch.Texts().back(), "gone: object not found") << locked;
        std::filesystem::remove(std::filesystem::path(root_) / "Output/par0");
    }
    EXPECT_EQ(watch.Texts().size(), 2u);
}

// A sink that fails in the middle of a job: the job is not printed, stays
// at its copy, is retried from its start, and the user hears why once.
TEST_F(PrintEngineTest, AFailingSinkKeepsTheJobAndTheRetryPrintsItWhole) {
    RequesterWatch watch;
    settings[OPT_AUTOFF] = 1;
    wedgeTable[1].outputUnit = 2;  // the file sink
    const std::string data = Pattern(20000);
    MakeFile("sw000big", data, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 1");
    Job* big = AddJob("sw000big", 20000, 1, 1);
    MakeSpoolFile("sw000other", 10, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 1");
    AddJob("sw000other", 10, 1, 1);
    {
        FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.Set());
        StartNextJob();
        ASSERT_TRUE(Pump([&] { return notReadyTime == 3; }));
        EXPECT_EQ(currentJob, big);
        EXPECT_EQ(printing, 0);
        EXPECT_EQ(big->copyNumber, 1);
        EXPECT_STREQ(statusText, "Printer not ready !?");
        AdvanceClock(3, 0);
        ASSERT_TRUE(Pump([&] { return notReadyTime == 6; }));  // failed again
    }
    AdvanceClock(3, 0);
    ASSERT_TRUE(Pump([&] { return Idle() && SpoolFiles().empty(); }));
    EXPECT_EQ(Output("file2"), data.substr(0, 8192) + data + "\f" + std::string(10, 'x') + "\f");
    char expected[120];
    IDOS->Fault(ERROR_OBJECT_TOO_LARGE, "Printing 'big' failed at parallel.device", expected, sizeof expected);
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{expected});
}

// The spool drawer fills while the job prints as it spools: its print
// stops at once, nothing more of it reaches the printer, and the next job
// prints on its own.
TEST_F(PrintEngineTest, ASpoolThatFailsStopsItsOwnPrint) {
    RequesterWatch watch;
    const std::string first = Pattern(10000);
    IOStdReq* client = Spool(0, "@{SWCMD:NAMEJOB/Job}" + std::string(1, '\0') + first, false);
    ASSERT_TRUE(Pump([&] { return printing != 0; }));
    FailFileWrites(ERROR_DISK_FULL, 0);
    Write(client, std::string(10000, '#'), IOERR_ABORTED);
    FailFileWrites(0, 0);
    ASSERT_TRUE(Pump([&] { return currentJob && !printing; }));
    CloseClient(client);
    ASSERT_TRUE(Pump([&] { return Idle() && !FindJob("sw000Job"); }));
    Spool(0, "next");
    ASSERT_TRUE(Pump([&] { return Idle() && SpoolFiles().empty(); }));
    std::string printed = Output("par0");
    ASSERT_GE(printed.size(), 4u);
    size_t ofFirst = printed.size() - 4;
    EXPECT_LT(ofFirst, first.size());  // not the whole of the failed job
    EXPECT_EQ(printed, first.substr(0, ofFirst) + "next");
    EXPECT_EQ(watch.Texts(),
              (std::vector<std::string>{"sw000Job: disk is full", "Spooling 'Job' failed: disk is full"}));
}

}  // namespace
