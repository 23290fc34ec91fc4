// The command port inside one machine: the queue's listing, each job
// command and its refusals, hold, release and the schedule's forms, a
// quit refused while a job is current, a released job printed, a change
// in the next index save, and the take-down answering what still waits.
#include "program/command_port.h"

#include <sys/stat.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/timer_service.h"
#include "host/protocol/bridge_protocol.h"
#include "jobs/index_file.h"
#include "jobs/job_dates.h"
#include "printing/scheduler.h"
#include "program/port_commands.h"
#include "support/port_lines.h"
#include "support/queue_fixture.h"

namespace {

using port_lines::Ask;
using port_lines::Brief;

// The queue of every case: two paused jobs above the paused marker, the
// second locked, and a restored one below it, so that nothing prints
// unless a case releases it.
class CommandPortTest : public JobQueueTest {
protected:
    void SetUp() override {
        JobQueueTest::SetUp();
        if (HasFatalFailure()) return;
        // The port comes up before the jobs are queued, and a nonzero commandSignal tells that it
        // really is up: CreateCommandPort also returns true when the name is taken and no port was
        // made.
        ASSERT_TRUE(CreateCommandPort());
        ASSERT_NE(commandSignal, 0u);
        Queue("sw000a", false, 0);
        Queue("sw001b", false, 0, true);
        Queue("sw002c", true, 0);
        nextJobMarker->active = 0;  // a duplicate arrives paused too
        Select(nextJobMarker);
    }
    void TearDown() override {
        // The port goes first, while the queue its commands work on is still there.
        RemoveCommandPort();
        JobQueueTest::TearDown();
    }
    // Platform time goes on by `seconds`, the main loop serving what came.
    static void Pass(ULONG seconds) {
        // The whole time passes in one step with a single round after it, so a case that needs to
        // see the moment before something is due has to call this twice.
        AdvanceClock(seconds, 0);
        ServeMainLoopRound(IExec->SetSignal(0, timerSignal | spoolSignal));
    }
    // Lines asked one after the other, each with its answer.
    struct Step {
        const char* line;
        bool ok;
        const char* text;
    };
    // The steps share one queue and one schedule, so their order matters: each line meets what the
    // lines before it left. The texts are compared whole, not through Brief.
    static void ExpectAnswers(std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            port_lines::Answer answer = Ask(s.line);
            EXPECT_EQ(answer.ok, s.ok) << s.line;
            EXPECT_EQ(answer.text, s.text) << s.line;
        }
    }
};

// Both the usage refusals and the help text contain this line, so a new job action has to be added
// here once for all of them.
const std::string kJobForms =
    "job JOB remove|up|down|activate|pause|lock|unlock|duplicate, job JOB copies K, job JOB rename NEW";
const std::string kNoPath = "a job is named by its spool file name or its position, never by a path";
// The number fits the queue of SetUp only: three jobs and the marker.
const std::string kNoEntry = "the queue has 4 entries, the next-job marker among them";

TEST_F(CommandPortTest, TheListingHasEveryEntryWithTheMarkerInItsPlace) {
    // Gives the first job a copy count that differs from the others, so that the column of copies
    // can be told from a constant 1.
    FindJob("sw000a")->printCount = 2;
    port_lines::Answer answer = Ask("jobs");
    ASSERT_TRUE(answer.ok) << answer.text;
    // The fields are position, name, file, copies, size and state. The name is the file name
    // without its first five characters, so sw000a shows as a; the marker has no file and a size
    // of 0.
    EXPECT_EQ(Brief(answer.text),
              "1|a|sw000a|2|10|paused\n"
              "2|b|sw001b|1|10|paused locked\n"
              "3|<< Next Job >>||1|0|marker paused\n"
              "4|c|sw002c|1|10|paused");
    EXPECT_EQ(answer.text.back(), 'd');  // no newline after the last line
}

// The long listing gives each job the disk key of its spool file as its
// id, which a move, a rename and a restart leave as it was, and its
// creation date stamp.
TEST_F(CommandPortTest, TheLongListingGivesEachJobAStableIdAndItsDateStamp) {
    // Asks for the long listing and returns the id and stamp of the line whose file field is
    // `file`, joined by a bar. When the file or the expected fields are missing it returns a text
    // that says so, which then shows up in the failed comparison.
    auto idAndStamp = [this](const std::string& file) {
        port_lines::Answer answer = Ask("jobs long");
        EXPECT_TRUE(answer.ok) << answer.text;
        // The tabs on both sides make this match a whole field, so a file name that is part of
        // another one is not taken for it.
        size_t at = answer.text.find("\t" + file + "\t");
        if (at == std::string::npos) return std::string("<none>");
        // On the first line rfind finds no newline and returns npos; adding 1 wraps that to 0, the
        // start of the text. On the last line the search for the end also gives npos, and substr
        // then stops at the end of the text.
        size_t line = answer.text.rfind('\n', at) + 1;
        std::string whole = answer.text.substr(line, answer.text.find('\n', at) - line);
        std::vector<std::string> fields = bridge::SplitFields(whole);
        // The long form has nine fields, the seven of the short one and then the id and the date
        // stamp.
        return fields.size() == 9 ? fields[7] + "|" + fields[8] : "<fields: " + whole + ">";
    };
    Job* a = FindJob("sw000a");
    // Days, minutes and ticks of a fiftieth of a second: 600 minutes and 25 ticks are half a
    // second past 10:00.
    DateStamp created = {17900, 600, 25};
    SetJobDate(a, &created);
    std::string before = idAndStamp("sw000a");
    struct stat info {};
    ASSERT_EQ(stat((drawer_ / "sw000a").c_str(), &info), 0);
    // The host's inode number may be wider than the 32 bits of a LONG, so the expected id is cut
    // the same way and then written unsigned: 4294967301 gives 5, and 3000000000 stays 3000000000
    // instead of turning negative.
    EXPECT_EQ(before, std::to_string(static_cast<ULONG>(static_cast<LONG>(info.st_ino))) + "|17900 600 25");
    // The move and the rename change the position, the file name and the shown name, so only the
    // id and the stamp can still match.
    ASSERT_TRUE(Ask("job sw000a down").ok);
    ASSERT_TRUE(Ask("job sw000a rename Renamed").ok);
    EXPECT_EQ(idAndStamp("sw000Renamed"), before);
    std::string shortListing = Ask("jobs").text;
    EXPECT_EQ(bridge::SplitFields(shortListing.substr(0, shortListing.find('\n'))).size(), 7u);
    EXPECT_FALSE(Ask("jobs longer").ok);
}

// A spool file that cannot be deleted (a drawer the user may not write)
// keeps its job, paused: removed from the queue it would come back at the
// next start. The port says why instead of "removed".
DOSIFace dosBefore;
// Takes the place of the DeleteFile method, hence the interface pointer as its first parameter. It
// fails the way DeleteFile does, with DOSFALSE and the reason in IoErr, and the port's refusal
// takes its words from that code.
LONG RefuseDelete(DOSIFace*, CONST_STRPTR) {
    IDOS->SetIoErr(ERROR_DISK_WRITE_PROTECTED);
    return DOSFALSE;
}

TEST_F(CommandPortTest, ARemoveWhoseFileStaysKeepsTheJobAndSaysWhy) {
    // The interface is copied before the method is replaced, so that the real one can be put back.
    dosBefore = *IDOS;
    IExec->SetMethod(reinterpret_cast<Interface*>(IDOS), offsetof(DOSIFace, DeleteFileMethod),
                     reinterpret_cast<APTR>(RefuseDelete));
    port_lines::Answer refused = Ask("job sw000a remove");
    // Put back before anything is checked: a failing ASSERT leaves the case at once, and the
    // replacement would then stay in place for the cases that follow.
    IExec->SetMethod(reinterpret_cast<Interface*>(IDOS), offsetof(DOSIFace, DeleteFileMethod),
                     reinterpret_cast<APTR>(dosBefore.DeleteFileMethod));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.text, "sw000a: disk is write-protected");
    ASSERT_NE(FindJob("sw000a"), nullptr);
    EXPECT_EQ(FindJob("sw000a")->active, 0);  // and so not printed again
    EXPECT_TRUE(std::filesystem::exists(drawer_ / "sw000a"));
    // The same command goes through now, so the refused one has left the job in a state that can
    // still be removed.
    port_lines::Answer removed = Ask("job sw000a remove");
    EXPECT_TRUE(removed.ok) << removed.text;
    EXPECT_EQ(FindJob("sw000a"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(drawer_ / "sw000a"));
}

struct LineCase {
    const char* name;
    const char* line;
    bool ok;
    std::string answer;  // Brief of the answer
    // The order of the whole queue afterwards, as Names() gives it, with the marker as <marker>.
    std::vector<std::string> after;
};

class CommandLines : public CommandPortTest, public ::testing::WithParamInterface<LineCase> {};

// Every line meets the fresh queue of SetUp, so the table's entries do not depend on each other
// and may be reordered. A refusal has to leave the order untouched as well as give its text.
TEST_P(CommandLines, DoWhatTheWindowDoesAndRefuseWhatItDoesNotOffer) {
    const LineCase& c = GetParam();
    port_lines::Answer answer = Ask(c.line);
    EXPECT_EQ(answer.ok, c.ok) << answer.text;
    EXPECT_EQ(Brief(answer.text), c.answer);
    EXPECT_EQ(Names(), c.after);
    EXPECT_EQ(currentJob, nullptr);  // nothing was made printable
}

// The queue of SetUp, expected after refusals and after changes that move, add, remove or rename
// nothing.
const std::vector<std::string> kAsBefore = {"sw000a", "sw001b", "<marker>", "sw002c"};

// Positions count from 1 and include the marker, so "job 4" is sw002c. Moving it up past the
// paused marker leaves it paused. In a quoted word an asterisk escapes the quote after it; the
// quotes, the asterisk's job done, become underscores in the file name, as slashes do, so that a
// new name cannot leave the drawer. The duplicate of sw000a is sw001a although sw001b exists: the
// number alone need not be unique. It arrives right above the marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    ::testing::Values(
        LineCase{"UpPastTheMarkerArrivesPaused",
                 "job 4 up",
                 true,
                 "3|c|sw002c|1|10|paused",
                 {"sw000a", "sw001b", "sw002c", "<marker>"}},
        LineCase{"DownByFileName",
                 "job sw000a down",
                 true,
                 "2|a|sw000a|1|10|paused",
                 {"sw001b", "sw000a", "<marker>", "sw002c"}},
        LineCase{"FileNamesWithoutCase",
                 "JOB SW000A DOWN",
                 true,
                 "2|a|sw000a|1|10|paused",
                 {"sw001b", "sw000a", "<marker>", "sw002c"}},
        LineCase{"TheMarkerMovesLikeAJob",
                 "job 3 down",
                 true,
                 "4|<< Next Job >>||1|0|marker paused",
                 {"sw000a", "sw001b", "sw002c", "<marker>"}},
        LineCase{"UpAtTheTop", "job 1 up", false, "sw000a is at the top of the queue", kAsBefore},
        LineCase{"DownAtTheBottom", "job 4 down", false, "sw002c is at the bottom of the queue", kAsBefore},
        LineCase{"Remove", "job sw000a remove", true, "removed sw000a", {"sw001b", "<marker>", "sw002c"}},
        LineCase{"RemoveLocked", "job 2 remove", false, "sw001b is locked: unlock it first", kAsBefore},
        LineCase{"RemoveMarker", "job 3 remove", false, "the next-job marker cannot be removed", kAsBefore},
        LineCase{"Unlock", "job 2 unlock", true, "2|b|sw001b|1|10|paused", kAsBefore},
        LineCase{"Lock", "job 1 lock", true, "1|a|sw000a|1|10|paused locked", kAsBefore},
        LineCase{"LockMarker", "job 3 lock", false, "not on the next-job marker", kAsBefore},
        LineCase{"Copies", "job 1 copies 3", true, "1|a|sw000a|3|10|paused", kAsBefore},
        LineCase{"CopiesOfTheMarker", "job 3 copies 5", true, "3|<< Next Job >>||5|0|marker paused", kAsBefore},
        LineCase{"CopiesZero", "job 1 copies 0", false, "bad copies \"0\": a number from 1 to 999", kAsBefore},
        LineCase{"CopiesTooMany", "job 1 copies 1000", false, "bad copies \"1000\": a number from 1 to 999", kAsBefore},
        LineCase{"CopiesNoNumber", "job 1 copies two", false, "bad copies \"two\": a number from 1 to 999", kAsBefore},
        LineCase{"PauseOfAPausedJobChangesNothing", "job 1 pause", true, "1|a|sw000a|1|10|paused", kAsBefore},
        LineCase{"MarkerActivated", "job 3 activate", true, "3|<< Next Job >>||1|0|marker active", kAsBefore},
        LineCase{"ActivateBelowTheMarkerPrintsNothing", "job 4 activate", true, "4|c|sw002c|1|10|active", kAsBefore},
        LineCase{"RenameQuoted",
                 "job 1 rename \"Big *\"Memo*\"\"",
                 true,
                 "1|Big _Memo_|sw000Big _Memo_|1|10|paused",
                 {"sw000Big _Memo_", "sw001b", "<marker>", "sw002c"}},
        LineCase{"RenameStaysInTheDrawer",
                 "job 1 rename ../../evil",
                 true,
                 "1|.._.._evil|sw000.._.._evil|1|10|paused",
                 {"sw000.._.._evil", "sw001b", "<marker>", "sw002c"}},
        LineCase{"RenameMarker", "job 3 rename x", false, "not on the next-job marker", kAsBefore},
        LineCase{"Duplicate",
                 "job 1 duplicate",
                 true,
                 "3|a|sw001a|1|10|paused",
                 {"sw000a", "sw001b", "sw001a", "<marker>", "sw002c"}},
        LineCase{"UnknownJob", "job sw009zzz pause", false, "no job \"sw009zzz\" in the queue", kAsBefore},
        LineCase{"NoSuchPosition", "job 9 pause", false, "no entry 9: " + kNoEntry, kAsBefore},
        LineCase{"PositionZero", "job 0 pause", false, "no entry 0: " + kNoEntry, kAsBefore},
        LineCase{"APathIsNoJob", "job ../sw000a remove", false, kNoPath, kAsBefore},
        LineCase{"AnAssignIsNoJob", "job T:sw000a remove", false, kNoPath, kAsBefore},
        LineCase{"UnknownAction", "job 1 fly", false, "usage: " + kJobForms, kAsBefore},
        LineCase{"ActionWithoutItsValue", "job 1 copies", false, "usage: " + kJobForms, kAsBefore},
        LineCase{"UnknownCommand", "frobnicate", false, "unknown command \"frobnicate\"; \"help\" lists them",
                 kAsBefore},
        LineCase{"TooManyArguments", "hold now", false, "usage: hold", kAsBefore},
        LineCase{"OpenQuote", "job \"sw000a remove", false,
                 "a command is at most 6 words, 255 characters, with every quote closed", kAsBefore},
        LineCase{"Empty", "  ", false, "no command; \"help\" lists them", kAsBefore},
        LineCase{"Help", "help", true,
                 "jobs [long]\n" + kJobForms + "\njournal [N]\nhold\nrelease\nschedule [HH:MM|cancel]\nquit\nhelp",
                 kAsBefore}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandPortTest, RenameAndDuplicateRefuseAJobStillSpooled) {
    // A job from AddJob alone still counts as being spooled, unlike those that SetUp makes with
    // Queue. Its file is not complete yet, so neither a rename nor a copy is allowed.
    AddJob("sw003d", 0)->active = 0;
    ExpectAnswers({{"job sw003d rename e", false, "sw003d is still being spooled"},
                   {"job sw003d duplicate", false, "sw003d is still being spooled"}});
}

// The journal tells a job's story from the number a client saw last: a
// rename follows the job to its new file, and its end is told once.
TEST_F(CommandPortTest, TheJournalTellsWhatBecameOfAJob) {
    port_lines::Answer latest = Ask("journal");
    ASSERT_TRUE(latest.ok) << latest.text;
    // Without a number the command answers with the latest entry's number. The expectations count
    // from it, so they hold whatever the journal contained before.
    unsigned long seen = std::stoul(latest.text);
    ASSERT_TRUE(Ask("job sw000a rename x").ok);
    ASSERT_TRUE(Ask("job sw000x remove").ok);
    port_lines::Answer answer = Ask(("journal " + std::to_string(seen)).c_str());
    ASSERT_TRUE(answer.ok) << answer.text;
    // An entry reads number, event, file, new file and a last number. The removal goes under
    // sw000x, the name the rename gave.
    EXPECT_EQ(Brief(answer.text), std::to_string(seen + 1) + "|renamed|sw000a|sw000x|0\n" + std::to_string(seen + 2) +
                                      "|removed|sw000x||0");
    // Nothing is newer than the last entry, and the answer is then an empty text, not a refusal.
    EXPECT_EQ(Ask(("journal " + std::to_string(seen + 2)).c_str()).text, "");
    EXPECT_EQ(Ask("journal soon").text, "usage: journal [N]");
}

// The restored job brought up and released prints, and leaves the queue
// with its file; the journal tells it printed before it was removed.
TEST_F(CommandPortTest, AJobBroughtUpAndActivatedPrints) {
    unsigned long seen = std::stoul(Ask("journal").text);
    // The job passes the marker from entry 4 to entry 3 and takes over its pause, so nothing
    // prints until the activation.
    ASSERT_TRUE(Ask("job sw002c up").ok);
    EXPECT_EQ(currentJob, nullptr);
    port_lines::Answer answer = Ask("job sw002c activate");
    ASSERT_TRUE(answer.ok) << answer.text;
    EXPECT_EQ(currentJob, FindJob("sw002c"));
    // Waits until no job is current and sw002c has left the queue. With a sleep of 1 ms in each of
    // at most 5000 rounds, a print that hangs fails the checks below after some seconds instead of
    // blocking the run.
    for (int i = 0; i < 5000 && (currentJob || FindJob("sw002c")); ++i) {
        ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal));
        usleep(1000);
    }
    EXPECT_EQ(FindJob("sw002c"), nullptr);
    EXPECT_EQ(Contents("Output/par0"), std::string(10, 'x'));
    EXPECT_FALSE(HostExists("sw002c"));
    // The order is part of the check: a client that reads the journal learns that the job was
    // printed before it learns that it is gone.
    EXPECT_EQ(Brief(Ask(("journal " + std::to_string(seen)).c_str()).text),
              std::to_string(seen + 1) + "|printed|sw002c||0\n" + std::to_string(seen + 2) + "|removed|sw002c||0");
}

TEST_F(CommandPortTest, AQueueOfTheMarkerAloneSaysSo) {
    // Positions close up after each removal: sw001b is unlocked at 2, sw000a goes from 1, sw001b
    // has then moved up to 1 and goes too, and sw002c is left at 2 below the marker.
    for (const char* line : {"job 2 unlock", "job 1 remove", "job 1 remove", "job 2 remove"})
        ASSERT_TRUE(Ask(line).ok) << line;
    port_lines::Answer answer = Ask("job 2 pause");
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "no entry 2: the queue holds the next-job marker alone");
}

// The marker has no file: its refusals name it. It goes to the bottom,
// then to the top.
TEST_F(CommandPortTest, TheMarkerAtAnEndIsNamedInItsRefusal) {
    struct Refusal {
        std::vector<const char*> moves;
        const char* line;
        const char* text;
    };
    // The second refusal starts where the first one left the marker, at entry 4: three moves up
    // take it to 3, 2 and 1. The two cannot change places in the list.
    for (const Refusal& r :
         {Refusal{{"job 3 down"}, "job 4 down", "the next-job marker is at the bottom of the queue"},
          Refusal{
              {"job 4 up", "job 3 up", "job 2 up"}, "job 1 up", "the next-job marker is at the top of the queue"}}) {
        for (const char* move : r.moves) ASSERT_TRUE(Ask(move).ok) << move;
        port_lines::Answer answer = Ask(r.line);
        EXPECT_FALSE(answer.ok) << r.line;
        EXPECT_EQ(answer.text, r.text);
    }
}

TEST_F(CommandPortTest, RefusalsOfTheJobInPrint) {
    Job* a = FindJob("sw000a");
    // Activated by hand and started directly, so that the job is current when the commands arrive.
    a->active = 1;
    StartNextJob();
    ASSERT_EQ(currentJob, a);
    ExpectAnswers({{"job 1 down", false, "sw000a is printing: it keeps its place"},
                   {"job 2 up", false, "sw001b is right below the job in print"},
                   {"job 1 rename x", false, "sw000a is printing: its file keeps its name"},
                   {"quit", false, "Print queue not empty"}});
}

TEST_F(CommandPortTest, HoldAndReleaseAsAScheduleDoes) {
    ASSERT_TRUE(Ask("hold").ok);
    EXPECT_EQ(nextJobMarker->active, 0);
    port_lines::Answer answer = Ask("release");
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.text, "released");
    EXPECT_EQ(nextJobMarker->active, 1);
    // The lock on sw001b protects it from removal, not from being released.
    EXPECT_EQ(FindJob("sw001b")->active, 1);
    EXPECT_EQ(FindJob("sw002c")->active, 0);   // below the marker: as it was
    EXPECT_EQ(currentJob, FindJob("sw000a"));  // released, the first one prints
}

TEST_F(CommandPortTest, TheScheduleIsShownSetChangedAndCancelled) {
    // The refused 24:00 sets nothing, so the cancel after it finds no schedule. 23:59 replaces
    // 07:05 without a cancel in between, and the bad times that follow leave 23:59 standing. A
    // time with anything after its minutes is refused, even when it begins with a valid one.
    ExpectAnswers({{"schedule", true, "none"},
                   {"schedule 24:00", false, "Weird time specified"},
                   {"schedule cancel", false, "no schedule is set"},
                   {"schedule 7:5", true, "07:05"},
                   {"schedule", true, "07:05"},
                   {"schedule 23:59", true, "23:59"},
                   {"schedule ab:cd", false, "Weird time specified"},
                   {"schedule 23:59:59:59", false, "Weird time specified"},
                   {"schedule 12:30x", false, "Weird time specified"},
                   {"schedule 123:5", false, "Weird time specified"},
                   {"schedule", true, "23:59"},
                   {"schedule cancel", true, "cancelled: the held jobs stay paused"},
                   {"schedule", true, "none"}});
    EXPECT_EQ(nextJobMarker->active, 0);  // held by the schedule, and left so by its cancel
}

// Behind an open requester only what reads is carried out: a schedule
// shown, not set; a listing, not a hold, a release or a quit.
TEST_F(CommandPortTest, BehindARequesterOnlyWhatReadsIsCarriedOut) {
    const std::string refused = "refused while the requester \"Print ...\" is open: answer it first";
    struct Case {
        const char* line;
        bool ok;
        std::string text;
    };
    // An empty expected text means that only the result is checked, as for listings whose content
    // is covered elsewhere. The help text is fetched through the port first, so it has to read the
    // same behind a requester.
    for (const Case& c :
         {Case{"schedule", true, "none"}, Case{"help", true, Ask("help").text}, Case{"jobs long", true, ""},
          Case{"journal 1", true, ""}, Case{"schedule 7:05", false, refused}, Case{"schedule cancel", false, refused},
          Case{"hold", false, refused}, Case{"release", false, refused}, Case{"quit", false, refused},
          Case{"job 1 activate", false, refused}, Case{"jobs longer", false, ""},
          Case{"bogus", false, "unknown command \"bogus\"; \"help\" lists them"}}) {
        PortReply reply;
        // Called directly with the requester's title; no requester has to be open for it.
        RunPortCommandBehind(c.line, "Print ...", &reply);
        EXPECT_EQ(reply.result == RETURN_OK, c.ok) << c.line;
        // The text may be null, and its length comes from the reply, so it is copied by length.
        std::string text = reply.text ? std::string(reply.text, reply.length) : "";
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text) << c.line;
        }
        // The reply's text belongs to the caller, so it is freed in every round of the loop.
        FreeReply(&reply);
    }
    // The refused commands must have changed nothing: no schedule is set, and the marker and the
    // first job are still paused.
    EXPECT_FALSE(ScheduleRunning());
    EXPECT_EQ(nextJobMarker->active, 0);
    EXPECT_EQ(FindJob("sw000a")->active, 0);
}

TEST_F(CommandPortTest, AChangeGoesIntoTheNextIndexSave) {
    ASSERT_TRUE(Ask("job sw000a copies 4").ok);
    // The clock moves only when told to, so the delay can be checked to the second: no file one
    // second before it is over, and the new copy count in the file once it is.
    Pass(INDEX_SAVE_DELAY - 1);
    EXPECT_FALSE(HostExists(INDEX_FILE_NAME));
    Pass(1);
    EXPECT_NE(ReadHostFile(INDEX_FILE_NAME).find("\"sw000a\" SIZE 10 PRINTCOUNT 4 UNIT 0"), std::string::npos)
        << ReadHostFile(INDEX_FILE_NAME);
}

TEST_F(CommandPortTest, TheTakeDownAnswersWhatStillWaits) {
    MsgPort* reply = IExec->CreateMsgPort();
    CommandMessage message;
    // Put without serving the port, so the message is still waiting when the port is taken down.
    ASSERT_TRUE(port_lines::Put(&message, reply, "jobs"));
    // TearDown calls this again, so it has to bear being called when no port is up.
    RemoveCommandPort();
    EXPECT_EQ(commandSignal, 0u);
    EXPECT_EQ(IExec->FindPort(COMMAND_PORT_NAME), nullptr);
    // The reply port belongs to the sender and outlives the command port, so the answer can still
    // be taken from it here.
    port_lines::Answer answer = port_lines::Take(&message, reply);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, "Spoolsteward ended before it carried the command out");
    IExec->DeleteMsgPort(reply);
}

TEST_F(CommandPortTest, AnotherProgramsPortKeepsItsName) {
    // Takes down the port of SetUp first, to free the name for the other program's port.
    RemoveCommandPort();
    MsgPort* other = IExec->CreateMsgPort();
    // The node keeps only the pointer, so this array has to live until the port is off the public
    // list.
    char name[] = COMMAND_PORT_NAME;
    other->mp_Node.ln_Name = name;
    IExec->AddPort(other);
    // A name that is taken counts as success: the program goes on without a command port, which
    // the zero signal shows.
    EXPECT_TRUE(CreateCommandPort());
    EXPECT_EQ(commandSignal, 0u);
    EXPECT_EQ(IExec->FindPort(COMMAND_PORT_NAME), other);
    // Off the public list before it is deleted, or the list would keep pointing to freed memory.
    IExec->RemPort(other);
    IExec->DeleteMsgPort(other);
}

}  // namespace
