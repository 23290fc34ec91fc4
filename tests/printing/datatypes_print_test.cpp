// Queued files printed through datatypes inside one machine: captured as
// spool jobs that take over the queued record, printed straight to the
// printer without the interception, refused with their requesters, cut to
// the spool server's name length, aborted by their removal, and keeping
// the program from quitting while they run.
#include "printing/datatypes_print.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "capture/capture.h"
#include "core/settings.h"
#include "core/timer_service.h"
#include "core/wedge_table.h"
#include "devices/sinks/simulated_printer.h"
#include "utility/host_text.h"
#include "platform/datatypes.h"
#include "platform/datatypes/picture_files.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "program/program.h"
#include "support/eventually.h"
#include "support/job_store_fixture.h"

namespace {

const std::string kText = "Dear reader,\nthis is a letter.\n";

// The job-name command as it reaches a printer that is not intercepted:
// printer.device leaves the NUL that ends it behind.
std::string NameCommand(const std::string& name) {
    return "@{SWCMD:NAMEJOB/" + name + "}";
}

class DatatypesPrintTest : public JobStoreTest {
protected:
    void SetUp() override {
        hostConf_ = "[parallel.device]\nunit0 = simulated:Output/par0\n";
        JobStoreTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("datatypes.library", IDataTypes), nullptr);
        settings[OPT_CHKSTATE] = 0;
        deviceCount = 1;
        std::strcpy(wedgeTable[0].deviceName, "parallel.device");
        std::strcpy(wedgeTable[0].outputName, "parallel.device");
        wedgeMode = WEDGE_PRINTER_TASK;
        BPTR made = IDOS->CreateDir("T:Work");
        ASSERT_NE(made, ZERO);
        IDOS->UnLock(made);
        work_ = std::filesystem::path(root_) / "T" / "Work";
    }
    void TearDown() override {
        if (datatypeJob) RemoveJob(datatypeJob);
        Pump([] { return !currentJob; });
        CloseTimer();
        StopCapture();
        JobStoreTest::TearDown();
    }

    // The capture with the interception `on` or off, and the timers.
    void Start(bool intercept) {
        settings[OPT_PATCH] = intercept;
        ASSERT_TRUE(StartCapture());
        ASSERT_TRUE(OpenTimer());
    }

    void MakeSource(const std::string& name, const std::string& content) {
        std::ofstream(work_ / name, std::ios::binary) << content;
    }
    std::string Source(const std::string& name) { return HostFileContents(work_ / name); }

    // A datatypes job of the file `name` in T:Work, as QueueFiles makes it.
    Job* QueueFile(const std::string& name) {
        char fileName[SPOOL_NAME_SIZE];
        UniqueSpoolName(name.c_str(), fileName);
        Job* job = NewDatatypeJob(fileName, name.c_str(), 1, 1);
        EXPECT_NE(job, nullptr);
        job->sourceDir = IDOS->Lock("T:Work", SHARED_LOCK);
        EXPECT_NE(job->sourceDir, ZERO);
        IDOS->DateStamp(&job->created);
        InsertNewJob(job);
        return job;
    }

    // Waits for the print's first sign, the captured file's notice or the
    // print's end, and leaves it for the main loop to serve.
    static void AwaitFirstSign() {
        ULONG received = IExec->Wait(spoolSignal | datatypeSignal);
        IExec->SetSignal(received, received);
    }

    // Rounds of the main loop until `done` holds.
    bool Pump(const std::function<bool()>& done, int rounds = 5000) {
        for (int i = 0; i < rounds; ++i) {
            ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal | datatypeSignal));
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }

    static void SetPrinterRate(ULONG bytesPerSecond) {
        sinks::SimulatedPrinterState state;
        state.bytesPerSecond = bytesPerSecond;
        ASSERT_TRUE(sinks::SetSimulatedPrinterState("parallel.device", 0, state));
    }

    std::string Printed() const { return Contents("Output/par0"); }

    std::filesystem::path work_;
};

TEST_F(DatatypesPrintTest, InterceptedTextBecomesASpoolJobInTheQueuedRecordsPlace) {
    Start(true);
    MakeSource("letter", kText);
    Job* job = QueueFile("letter");
    StartNextJob();
    AwaitFirstSign();
    // The spool server's new file has taken over the queued record.
    EXPECT_EQ(job->sourceDir, ZERO);
    EXPECT_EQ(datatypeJob, job);
    EXPECT_TRUE(HostExists("sw000letter"));
    // The new file's notice, served before the print's end can be.
    ServeMainLoopRound(IExec->SetSignal(0, spoolSignal));
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000letter", "<marker>"}));
    EXPECT_EQ(currentJob, job);  // printed by the engine as the file is spooled
    ASSERT_TRUE(Pump([&] { return !FindJob("sw000letter") && !currentJob && !datatypeJob; }));
    EXPECT_EQ(Printed(), kText);  // the job-name command stayed with the server
    EXPECT_FALSE(HostExists("sw000letter"));
    EXPECT_EQ(Source("letter"), kText);
}

// A queued file's job holds its drawer until the job has no more use for
// it: from the print's start, or when the job goes before it printed.
TEST_F(DatatypesPrintTest, AQueuedFilesDrawerIsLetGoOnceItPrintsOrIsRemoved) {
    Start(true);
    MakeSource("letter", kText);
    const std::pair<const char*, std::function<void(Job*)>> ends[] = {
        {"printed",
         [&](Job*) {
             StartNextJob();
             EXPECT_TRUE(Pump([&] { return !FindJob("sw000letter") && !currentJob && !datatypeJob; }));
         }},
        {"removed while it waited", [](Job* job) { RemoveJob(job); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        Job* job = QueueFile("letter");
        BPTR only = IDOS->Lock("T:Work", EXCLUSIVE_LOCK);
        EXPECT_EQ(only, ZERO);  // the job holds it
        end(job);
        EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
        only = IDOS->Lock("T:Work", EXCLUSIVE_LOCK);
        EXPECT_NE(only, ZERO);
        IDOS->UnLock(only);
    }
}

// No printer preferences: the printer is the generic one, a plain text
// printer without graphics, so printer.device refuses the picture with
// PDERR_NOTGRAPHICS at once, and the taken-over job, left empty, goes.
TEST_F(DatatypesPrintTest, AnInterceptedPictureIsTakenOverAndItsEmptyJobGoes) {
    Start(true);
    const std::string picture = Ilbm(4, 2, 2, Pens4x2(), Palette4(), true);
    MakeSource("picture", picture);
    Job* job = QueueFile("picture");
    StartNextJob();
    EXPECT_EQ(FindJob("sw000picture"), job);
    EXPECT_EQ(job->sourceDir, ZERO);
    ASSERT_TRUE(Pump([&] { return !FindJob("sw000picture") && !datatypeJob; }));
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    EXPECT_FALSE(HostExists("sw000picture"));
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(Source("picture"), picture);
}

struct DirectCase {
    const char* name;
    bool picture;
    const char* printed;  // after the job-name command
};

class DirectPrint : public DatatypesPrintTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectPrint, PrintsToThePrinterAndLeavesTheQueue) {
    Start(false);
    const DirectCase& c = GetParam();
    const std::string content = c.picture ? Ilbm(4, 2, 2, Pens4x2(), Palette4(), false) : kText;
    MakeSource(c.name, content);
    QueueFile(c.name);
    RequesterWatch watch;
    StartNextJob();
    ASSERT_TRUE(Pump([] { return !datatypeJob; }));  // the print's end
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    EXPECT_EQ(datatypeJob, nullptr);
    EXPECT_EQ(datatypeSignal, 0u);
    EXPECT_EQ(Printed(), NameCommand(c.name) + c.printed);
    EXPECT_EQ(Source(c.name), content);
    EXPECT_TRUE(watch.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DirectPrint,
                         ::testing::Values(DirectCase{"letter", false, "Dear reader,\nthis is a letter.\n"},
                                           // the generic printer has no graphics: nothing follows
                                           DirectCase{"picture", true, ""}));

struct RefusedCase {
    const char* name;
    const std::string* content;  // NULL: no such file
    LONG error;                  // of the requester's text; 0: the datatype cannot print
};

class RefusedFile : public DatatypesPrintTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, GivesItsRequesterAndLeavesTheQueue) {
    Start(true);
    const RefusedCase& c = GetParam();
    if (c.content) MakeSource(c.name, *c.content);
    QueueFile(c.name);
    RequesterWatch watch;
    StartNextJob();
    std::string expected = std::string(c.name) + "\nPrinting not supported by datatype";
    if (c.error >= DTERROR_Dummy) {
        expected = std::string(c.name) + ": " + IDataTypes->GetDTString(c.error);
    } else if (c.error) {
        char text[210];
        IDOS->Fault(c.error, c.name, text, sizeof text);
        expected = text;
    }
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{expected});
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    EXPECT_EQ(datatypeJob, nullptr);
    EXPECT_EQ(datatypeSignal, 0u);
    if (c.content) {
        EXPECT_EQ(Source(c.name), *c.content);
    }
    EXPECT_FALSE(HostExists(std::string("sw000") + c.name));
}

const std::string kWave = Wave();
const std::string kUnknown = std::string("\x01\x02\x03\x00", 4) + " not a known kind";

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile,
                         ::testing::Values(RefusedCase{"sound", &kWave, 0},
                                           RefusedCase{"unknown", &kUnknown, DTERROR_UNKNOWN_DATATYPE},
                                           RefusedCase{"gone", nullptr, DTERROR_COULDNT_OPEN}));

// The printer preferences name a port device the machine lacks, so
// printer.device cannot open.
TEST_F(DatatypesPrintTest, APrinterDeviceThatCannotOpenIsToldAndTheJobLeaves) {
    StoreHostFile(std::filesystem::path(root_) / "Env" / "Sys" / "printer.prefs", "device nosuch.device\nunit 0\n");
    Start(false);
    MakeSource("letter", kText);
    QueueFile("letter");
    RequesterWatch watch;
    StartNextJob();
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{"Failed to open printer.device"});
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    EXPECT_EQ(datatypeJob, nullptr);
    EXPECT_EQ(datatypeSignal, 0u);
    EXPECT_EQ(Source("letter"), kText);
}

TEST_F(DatatypesPrintTest, ALongFileNameIsCutTo25ForItsSpoolJob) {
    Start(true);
    const std::string name = "a-letter-with-a-long-name.txt";  // 29 characters
    MakeSource(name, kText);
    Job* job = QueueFile(name);
    StartNextJob();
    AwaitFirstSign();
    EXPECT_STREQ(ShownJobName(job->fileName), name.substr(0, 25).c_str());
    const std::string spoolName = "sw000" + name.substr(0, 25);
    EXPECT_TRUE(HostExists(spoolName));
    EXPECT_EQ(FindJob(spoolName.c_str()), job);
    ASSERT_TRUE(Pump([&] { return !FindJob(spoolName.c_str()) && !currentJob && !datatypeJob; }));
    EXPECT_EQ(Printed(), kText);
}

struct SourceCase {
    const char* name;
    const char* jobName;  // the spool job's visible name
};

class SourceName : public DatatypesPrintTest, public ::testing::WithParamInterface<SourceCase> {};

// The file is loaded by its own name; only its spool job's name is cut
// and cleaned.
TEST_P(SourceName, LoadsTheFileByItsOwnName) {
    const SourceCase& c = GetParam();
    Start(true);
    MakeSource(c.name, kText);
    Job* job = QueueFile(utility::MachineName(c.name));  // the name the DOS layer shows
    RequesterWatch watch;
    StartNextJob();
    AwaitFirstSign();
    EXPECT_EQ(watch.Texts(), std::vector<std::string>{});
    EXPECT_STREQ(ShownJobName(job->fileName), c.jobName);
    const std::string spoolName = std::string("sw000") + c.jobName;
    EXPECT_TRUE(HostExists(utility::HostName(spoolName)));
    ASSERT_TRUE(Pump([&] { return !FindJob(spoolName.c_str()) && !currentJob && !datatypeJob; }));
    EXPECT_EQ(Printed(), kText);
    EXPECT_EQ(Source(c.name), kText);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SourceName,
    ::testing::Values(SourceCase{"a_picture_with_a_very_long_file_name.txt", "a_picture_with_a_very_lon"},
                      SourceCase{"say \"hi\".txt", "say _hi_.txt"},
                      // host names: the job's name is Latin-1, or the
                      // escaped form of what Latin-1 cannot hold
                      SourceCase{"Grüße_aus_Zürich_und_Ölten.txt",
                                 "Gr\xFC\xDF"
                                 "e_aus_Z\xFCrich_und_\xD6lte"},
                      SourceCase{"abcdefghijklmnopqrstuvwx–z.txt", "abcdefghijklmnopqrstuvwx\xA4"}));

// A print that runs: the printer is slow and the clock stands, so the
// print waits inside its first lines. The clock moves only until the
// job-name command has reached the printer and the text begins.
class RunningPrint : public DatatypesPrintTest {
protected:
    void StartRunningPrint(Job* job) {
        const size_t command = NameCommand(ShownJobName(job->fileName)).size();
        SetPrinterRate(100);
        std::atomic<bool> stop{false};
        std::thread clock([&] {
            while (!stop && Printed().size() <= command) {
                AdvanceClock(0, 50000);
                usleep(1000);
            }
        });
        StartNextJob();
        while (Printed().size() <= command) usleep(1000);
        stop = true;
        clock.join();
        ASSERT_EQ(datatypeJob, job);
    }
    std::string long_ = std::string(2000, 'x') + "\n";
};

// The start leaves the print to the main loop: it returns while the print
// runs, and the print's end comes as the loop's event.
TEST_F(RunningPrint, TheStartReturnsWhileThePrintRuns) {
    Start(false);
    MakeSource("long", long_);
    Job* job = QueueFile("long");
    std::atomic<bool> returned{false};
    std::thread watchdog([&] {
        // A start that waited for the print's end is let go after a while.
        if (Eventually([&] { return returned.load(); })) return;
        SetPrinterRate(0);
        AdvanceClock(1, 0);
    });
    StartRunningPrint(job);
    returned = true;
    watchdog.join();
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000long", "<marker>"}));
    SetPrinterRate(0);
    AdvanceClock(1, 0);
    ASSERT_TRUE(Pump([&] { return !datatypeJob; }));
    EXPECT_EQ(Printed(), NameCommand("long") + long_);
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});  // no spool file: nothing left to print
}

TEST_F(RunningPrint, QuittingIsRefusedWhileItRunsAndItsRecordGoesAtTheEnd) {
    Start(false);
    MakeSource("long", long_);
    StartRunningPrint(QueueFile("long"));
    ASSERT_NE(datatypeSignal, 0u);
    EXPECT_EQ(MainLoopSignals() & datatypeSignal, datatypeSignal);  // the main loop waits for its end
    {
        RequesterWatch watch;
        ServeMainLoopRound(SIGBREAKF_CTRL_C);
        EXPECT_EQ(watch.Texts(), std::vector<std::string>{"Print queue not empty"});
    }
    SetPrinterRate(0);
    AdvanceClock(1, 0);
    ASSERT_TRUE(Pump([&] { return !datatypeJob; }));
    EXPECT_EQ(Printed(), NameCommand("long") + long_);
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});  // no spool file: nothing left to print
}

TEST_F(RunningPrint, RemovingItAbortsItBeforeTheNextStarts) {
    Start(false);
    MakeSource("long", long_);
    MakeSource("note", kText);
    Job* first = QueueFile("long");
    QueueFile("note");
    StartRunningPrint(first);
    RequesterWatch watch;
    RemoveJob(first);
    EXPECT_EQ(datatypeJob, nullptr);
    EXPECT_EQ(datatypeSignal, 0u);
    const std::string cut = Printed();
    EXPECT_LT(cut.size(), (NameCommand("long") + long_).size());
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000note", "<marker>"}));
    SetPrinterRate(0);
    StartNextJob();
    ASSERT_TRUE(Pump([&] { return !datatypeJob; }));
    EXPECT_EQ(Printed(), cut + NameCommand("note") + kText);
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    EXPECT_TRUE(watch.Texts().empty());
    EXPECT_EQ(Source("long"), long_);
}

}  // namespace
