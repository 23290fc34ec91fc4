// The spool server's spooling half: spool files, their names, the
// job-name command and the notices.
#include "capture/spool_server.h"

#include <cstring>
#include <fstream>

#include "capture_fixture.h"
#include "support/requester_answers.h"

namespace {

// Two units, so that a case can have two jobs open at once or address a unit that is not the one
// at work.
class SpoolServerTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        MakeDevice(2);
    }

    // One job on `unit`: each piece one write.
    void Job(ULONG unit, const std::vector<std::string>& pieces) {
        // One pass through the life of a job: the open names it, the first write creates the file,
        // and the close completes it. The ASSERTs leave only this function.
        IOStdReq* request = OpenUnit(unit);
        ASSERT_NE(request, nullptr);
        for (const std::string& piece : pieces) {
            ASSERT_EQ(Write(request, piece), 0);
            // The whole piece counts as written, a job-name command included, although the
            // command's own bytes do not go into the file.
            EXPECT_EQ(request->io_Actual, piece.size());
        }
        Close(request);
    }
};

const std::string nameJob = "@{SWCMD:NAMEJOB/";

std::string Command(const std::string& name) {
    // Built as a string of length 1, because appending the literal "\0" would add nothing.
    return nameJob + name + "}" + std::string(1, '\0');
}

std::string FileName(int number, const std::string& name) {
    char buffer[SPOOL_NAME_SIZE];
    FormatSpoolName(buffer, number, name.c_str());
    return buffer;
}

TEST_F(SpoolServerTest, OneOpenPeriodIsOneFileAndTwoNotices) {
    Job(1, {"Hello, ", "printer\f"});
    // Both writes land in one file, named after the task that opened the unit.
    EXPECT_EQ(DrawerFiles(), std::vector<std::string>{"sw000test"});
    EXPECT_EQ(Spooled("sw000test"), "Hello, printer\f");
    std::vector<SpoolMessage> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].command, SPM_NEWFILE);
    EXPECT_EQ(notices[0].unit, 1);
    EXPECT_STREQ(notices[0].fileName, "sw000test");
    EXPECT_GT(notices[0].date.ds_Days, 0);
    EXPECT_EQ(notices[1].command, SPM_FILEDONE);
    EXPECT_EQ(notices[1].unit, 1);
    // 7 bytes from the first write and 8 from the second.
    EXPECT_EQ(notices[1].count, 15u);
    EXPECT_STREQ(notices[1].fileName, "sw000test");
}

TEST_F(SpoolServerTest, JobNameCommandNamesTheFile) {
    Job(0, {Command("Letter"), "Dear Sir"});
    Job(0, {Command("Letter"), "Madam"});
    EXPECT_EQ(Spooled("sw000Letter"), "Dear Sir");
    EXPECT_EQ(Spooled("sw001Letter"), "Madam");
    Job(0, {Command("Report")});  // numbers count per name
    // Letter was used twice and got 000 and 001; Report starts again at 000. The command alone is
    // enough to make a file, which stays empty.
    EXPECT_EQ(DrawerFiles(), (std::vector<std::string>{"sw000Letter", "sw000Report", "sw001Letter"}));
    EXPECT_EQ(Spooled("sw000Report"), "");
}

// What the first write of a job holds, and the file name and content that must come of it.
struct NameCase {
    std::string firstWrite;
    std::string fileName;
    std::string content;
};

class JobNameCases : public SpoolServerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(JobNameCases, FirstWrite) {
    // Each case has a fresh drawer, so the number in the file name is 000 throughout.
    Job(0, {GetParam().firstWrite});
    EXPECT_EQ(DrawerFiles(), std::vector<std::string>{GetParam().fileName});
    EXPECT_EQ(Spooled(GetParam().fileName), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Cases, JobNameCases,
                         ::testing::Values(
                             // data behind the command's NUL in the same write is kept
                             NameCase{Command("Letter") + "Body", "sw000Letter", "Body"},
                             NameCase{Command("abcdefghijklmnopqrstuvwxyz0123"), "sw000abcdefghijklmnopqrstuvwxy", ""},
                             NameCase{"@{swcmd:namejob/lower}" + std::string(1, '\0') + "x", "sw000lower", "x"},
                             NameCase{nameJob + std::string(1, '\0') + "x", "sw000test", "x"},    // the prefix alone
                             NameCase{nameJob + "}" + std::string(1, '\0') + "x", "sw000", "x"},  // an empty name
                             NameCase{nameJob + "Unended}", "sw000Unended", ""},                  // no NUL in the write
                             NameCase{Command("../../x"), "sw000.._.._x", ""},
                             // "Ö" at the cut, with a NUL after the command or none
                             // Latin-1, cut by characters; the host's file name is UTF-8
                             NameCase{Command("Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lten"),
                                      "sw000Grüße_aus_Zürich_und_Ölte", ""},
                             NameCase{nameJob + "Gr\xFC\xDF" "e_aus_Z\xFCrich_und_\xD6lten}",
                                      "sw000Grüße_aus_Zürich_und_Ölte", ""},
                             NameCase{Command("M\xFCller\x85x"), "sw000Müller_x", ""},  // a Latin-1 control
                             NameCase{Command("a:b\"c\td"), "sw000a_b_c_d", ""},
                             NameCase{"@{SWCMD:NAMEJOB", "sw000test", "@{SWCMD:NAMEJOB"}));  // too short to be one

TEST_F(SpoolServerTest, CommandInALaterWriteIsData) {
    Job(0, {"a", Command("Late")});
    // Only the first write of a job is searched for the command, so here it goes into the file
    // byte for byte, NUL included.
    EXPECT_EQ(Spooled("sw000test"), "a" + Command("Late"));
}

TEST_F(SpoolServerTest, NulTerminatedWriteStoresTheNul) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // A length of 0xFFFFFFFF means that the data runs up to its NUL. The NUL belongs to it: "abc"
    // counts and is stored as 4 bytes.
    ASSERT_EQ(Write(request, "abc", 0xFFFFFFFF), 0);
    EXPECT_EQ(request->io_Actual, 4u);
    Close(request);
    EXPECT_EQ(Spooled("sw000test"), std::string("abc\0", 4));
}

TEST_F(SpoolServerTest, ZeroLengthFirstWriteCreatesAnEmptyFile) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(Write(request, nullptr, 0), 0);
    EXPECT_EQ(request->io_Actual, 0u);
    // Taken before the close, so the file is already announced by a write that brought no data.
    EXPECT_EQ(TakeNotices().size(), 1u);  // SPM_NEWFILE
    Close(request);
    EXPECT_EQ(DrawerFiles(), std::vector<std::string>{"sw000test"});
    EXPECT_EQ(Spooled("sw000test"), "");
}

TEST_F(SpoolServerTest, AbortSpoolFailsTheRestOfTheJob) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(Write(request, "kept"), 0);
    Control(SPM_ABORTSPOOL, 0, "SW000TEST");  // names compare ignoring case
    // The job stays failed until the unit is closed, and nothing more is stored. Unlike an
    // AbortIO, this command also suppresses the final notice.
    EXPECT_EQ(Write(request, "more"), IOERR_ABORTED);
    EXPECT_EQ(request->io_Actual, 0u);
    Close(request);
    std::vector<SpoolMessage> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);  // no SPM_FILEDONE
    EXPECT_EQ(notices[0].command, SPM_NEWFILE);

    // Another name, or another unit, changes nothing.
    request = OpenUnit(0);
    ASSERT_EQ(Write(request, "x"), 0);
    // Unit and file name must both fit. This one has the right unit and the wrong name, the next
    // the right name and the wrong unit. The job on unit 0 goes on in spite of all three.
    Control(SPM_ABORTSPOOL, 0, "sw000other");
    Control(SPM_ABORTSPOOL, 1, "sw001test");
    Control(SPM_ABORTSPOOL, 7, "sw001test");  // no such unit
    EXPECT_EQ(Write(request, "y"), 0);
    Close(request);
    EXPECT_EQ(Spooled("sw001test"), "xy");
}

// A name that another unit's open spool file holds is taken, not free.
TEST_F(SpoolServerTest, NameHeldOpenByAnotherUnitIsSkipped) {
    IOStdReq* first = OpenUnit(0);
    IOStdReq* second = OpenUnit(1);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Write(first, Command("Same") + "one"), 0);
    // sw000Same exists and is still being written by unit 0, so unit 1 must move on to the next
    // number instead of opening it.
    ASSERT_EQ(Write(second, Command("Same") + "two"), 0);
    Close(first);
    Close(second);
    EXPECT_EQ(Spooled("sw000Same"), "one");
    EXPECT_EQ(Spooled("sw001Same"), "two");
    for (const SpoolMessage& notice : TakeNotices()) {
        if (notice.command == SPM_FILEDONE) {
            // Just the three bytes of text: the notice counts what is in the file, without the
            // command.
            EXPECT_EQ(notice.count, 3u) << notice.fileName;
        }
    }
}

// The program names each spool file it removes; the lowest of the numbers
// freed so is taken first, also when more went than the server keeps in
// its hint, and a file of another name that looks alike frees nothing.
TEST_F(SpoolServerTest, NumbersFreedByRemovalsAreTakenLowestFirst) {
    for (int n = 0; n < 40; ++n) Job(0, {Command("Letter") + "x"});
    Job(0, {Command("1Letter") + "x"});  // sw0001Letter
    TakeNotices();
    auto remove = [&](const std::string& name) {
        std::filesystem::remove(drawer_ / name);
        CountSpoolFileGone(name.c_str());
    };
    remove("sw0001Letter");
    for (int n : {30, 7, 12}) remove(FileName(n, "Letter"));
    std::vector<std::string> names;
    for (int n = 0; n < 4; ++n) {
        Job(0, {Command("Letter") + "y"});
        names.push_back(TakeNotices().front().fileName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sw007Letter", "sw012Letter", "sw030Letter", "sw040Letter"}));
    for (int n = 0; n < 20; ++n) remove(FileName(39 - n, "Letter"));  // more than a hint holds
    Job(0, {Command("Letter") + "z"});
    EXPECT_STREQ(TakeNotices().front().fileName, "sw020Letter");
}

// Beyond three digits the number grows, and the name still fits.
TEST_F(SpoolServerTest, ANameWithTenThousandJobsTakesTheNextNumber) {
    for (int n = 0; n < 10000; ++n) std::ofstream(drawer_ / FileName(n, "Letter"));
    Job(0, {Command("Letter") + "x"});
    EXPECT_EQ(Spooled("sw10000Letter"), "x");
}

TEST_F(SpoolServerTest, NameOfADrawerIsTaken) {
    std::filesystem::create_directory(drawer_ / "sw000test");
    Job(0, {"a"});
    // The number is taken whether the name belongs to a file or a drawer, so the job gets 001.
    EXPECT_EQ(Spooled("sw001test"), "a");
}

// No memory for the file's buffers: the job fails, and is not announced.
TEST_F(SpoolServerTest, FileThatCannotBeMadeFailsEveryWrite) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // Set after the open, which has to succeed, and lifted before the close, so that only the
    // making of the file runs out of memory.
    FailAllAllocations(TRUE);
    EXPECT_EQ(Write(request, "b"), IOERR_ABORTED);
    EXPECT_EQ(Write(request, "c"), IOERR_ABORTED);
    FailAllAllocations(FALSE);
    Close(request);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_TRUE(DrawerFiles().empty());
}

// A job that the disk refuses at its close (Cancel on the requester) is
// not stored: SPM_FILEDONE says 0 with the cause, and so does the close
// result the client finds in its request. Retry stores it whole.
struct CloseResultCase {
    // closeError is what the close leaves in io_Error and closeCause what it leaves in io_Actual.
    LONG answer;  // 1 Retry, 0 Cancel
    ULONG count;
    BYTE closeError;
    ULONG closeCause;
};

class CloseResultCases : public SpoolServerTest, public ::testing::WithParamInterface<CloseResultCase> {};

TEST_P(CloseResultCases, DiskFullAtClose) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // The data is small enough to wait in the file's buffer, so the write succeeds and the disk
    // error shows up only at the close.
    ASSERT_EQ(Write(request, "a small job"), 0);
    FailFileWrites(ERROR_DISK_FULL, 0);
    {
        // The callback lifts the disk error while the requester is up, so Retry finds room. The
        // prepared answers hold only within this block.
        RequesterAnswers answers({GetParam().answer}, [](size_t) { FailFileWrites(0, 0); });
        // The request is closed without being freed, because the result is read from it below.
        IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"sw000test: disk is full"});
    }
    FailFileWrites(0, 0);
    EXPECT_EQ(request->io_Error, GetParam().closeError);
    EXPECT_EQ(request->io_Actual, GetParam().closeCause);
    Free(request);
    std::vector<SpoolMessage> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].command, SPM_FILEDONE);
    EXPECT_EQ(notices[1].count, GetParam().count);
    // The notice gives the main program the same cause that the client finds in its request.
    EXPECT_EQ(notices[1].error, GetParam().closeCause == 0 ? 0 : ERROR_DISK_FULL);
    if (GetParam().count) {
        EXPECT_EQ(Spooled("sw000test"), "a small job");
    }

    Job(0, {"next"});  // the unit works on; the failed job's file is the main program's to remove
    EXPECT_EQ(Spooled("sw001test"), "next");
}

// With Retry all 11 bytes are stored and there is no error. With Cancel the count is 0, and the
// request says aborted with the full disk as its cause.
INSTANTIATE_TEST_SUITE_P(Cases, CloseResultCases,
                         ::testing::Values(CloseResultCase{1, 11, 0, 0},
                                           CloseResultCase{0, 0, IOERR_ABORTED, ERROR_DISK_FULL}));

TEST_F(SpoolServerTest, StoredJobClosesWithoutError) {
    IOStdReq* request = OpenUnit(0);
    ASSERT_NE(request, nullptr);
    // A leftover value, so that the 0 expected below can only have been written by the close, even
    // for a job that never began.
    request->io_Error = 99;
    IExec->CloseDevice(reinterpret_cast<IORequest*>(request));  // nothing written
    EXPECT_EQ(request->io_Error, 0);
    Free(request);
}

}  // namespace
