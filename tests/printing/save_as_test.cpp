// Save as and the copy under it: the job's bytes and comment exactly, on
// the same volume and on another file system, the project icon of
// CREATEICONS, the question before overwriting, and no partial file when
// the destination fills up.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_testing.h"
#include "platform/host.h"
#include "printing/copy_file.h"
#include "printing/job_files.h"
#include "support/file_size_limit.h"
#include "support/operations_fixture.h"

namespace {

// Drives saving through a file requester the test answers, and CopyFile directly, then compares
// what lies on the host's disk with the bytes that were queued. A saving test opens the window,
// queues and selects a job, lays out answers or write failures, and saves last. The copy and write
// failure switches and the replaced DOS method outlast a single call, so they are undone before
// the next test. Pattern's n / 251 term keeps the data from repeating every 256 bytes: byte 0 is 0
// but byte 262144 is 20, so a buffer written twice or out of place shows.
std::string Pattern(size_t size) {
    std::string data(size, '\0');
    for (size_t n = 0; n < size; ++n) data[n] = static_cast<char>((n * 7 + n / 251) & 0xFF);
    return data;
}

class SaveAsTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so this one has to stop by
        // itself before it uses root_.
        if (HasFatalFailure()) return;
        saved_ = std::filesystem::path(root_) / "Saved";
        std::filesystem::create_directories(saved_);
    }
    // A complete job below the marker with `data` and a locked comment.
    Job* QueueData(const char* name, const std::string& data) {
        MakeFile(name, data, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED");
        // The arguments 2, 1 and true repeat the file comment's PRINTCOUNT 2, UNIT 1 and LOCKED;
        // job and comment have to agree. The size comes from the data for the same reason.
        Job* job = AddJob(name, static_cast<ULONG>(data.size()), 2, 1, true);
        job->active = 0;
        return job;
    }
    // The user saves the selected job as `file` in the Saved drawer.
    void SaveAs(const char* file) {
        // The requester's answer is laid out before the save that asks for it. AwaitUser comes
        // last, so callers can look at the files as soon as this returns.
        ChooseInFileRequester(saved_.string(), {file});
        SaveSelectedJobAs();
        AwaitUser();
    }
    std::filesystem::path saved_;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one inherited through SaveAsTest.
class SaveAsIcons : public SaveAsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveAsIcons, WritesTheJobsBytesAndCommentAndAnIconWhenAsked) {
    settings[OPT_CREATEICONS] = GetParam();
    const std::string data = Pattern(100001);
    Open();
    Select(QueueData("sw000Letter", data));
    SaveAs("letter");
    EXPECT_TRUE(shownRequest_.saveMode);
    EXPECT_EQ(HostFileContents(saved_ / "letter"), data);
    BPTR lock = IDOS->Lock((saved_ / "letter").c_str(), SHARED_LOCK);
    ASSERT_NE(lock, ZERO);
    FileInfoBlock fib;
    IDOS->Examine(lock, &fib);
    IDOS->UnLock(lock);
    EXPECT_STREQ(fib.fib_Comment, "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED");
    EXPECT_EQ(std::filesystem::exists(saved_ / "letter.info"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(CreateIcons, SaveAsIcons, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// A drawer where the icon would go: the file is saved, its icon is not,
// and the user is told why.
TEST_F(SaveAsTest, AnIconThatCannotBeWrittenIsTold) {
    settings[OPT_CREATEICONS] = 1;
    // The directory is not empty, so it can neither be opened as the icon's file nor simply be
    // deleted to make room for it.
    std::filesystem::create_directories(saved_ / "letter.info" / "inside");
    Open();
    Select(QueueData("sw000Letter", "data"));
    RequesterAnswers answers({0});
    SaveAs("letter");
    ASSERT_EQ(answers.Texts().size(), 1u);
    // rfind with position 0 tries the start alone, so this means "begins with"; the reason after
    // the colon is left open but printed on failure.
    EXPECT_EQ(answers.Texts()[0].rfind("Error while trying to save icon: ", 0), 0u) << answers.Texts()[0];
    EXPECT_EQ(HostFileContents(saved_ / "letter"), "data");
    EXPECT_TRUE(std::filesystem::is_directory(saved_ / "letter.info" / "inside"));
}

TEST_F(SaveAsTest, AnExistingFileIsReplacedOnlyAfterYes) {
    StoreHostFile((saved_ / "letter").string(), "old");
    Open();
    Select(QueueData("sw000Letter", "new data"));
    {
        // Each round has its own RequesterAnswers, which ends with the block, so the No of this
        // round cannot answer the next one.
        RequesterAnswers answers({0});  // No
        SaveAs("letter");
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Warning: File '" + (saved_ / "letter").string() +
                                                            "' already exists!\nOverwrite?"});
    }
    EXPECT_EQ(HostFileContents(saved_ / "letter"), "old");
    {
        RequesterAnswers answers({1});  // Yes
        SaveAs("letter");
    }
    EXPECT_EQ(HostFileContents(saved_ / "letter"), "new data");
}

TEST_F(SaveAsTest, ADrawerPathTooLongIsRefusedAndNothingIsCopied) {
    // Each turn adds a slash and 40 letters until the path has at least 257 characters: from 30 it
    // takes six turns to 276. Short components matter, because the host limits a single name to
    // 255 and create_directories has to succeed.
    std::filesystem::path drawer = saved_;
    while (drawer.string().size() < 257) drawer /= std::string(40, 'd');
    std::filesystem::create_directories(drawer);
    Open();
    Select(QueueData("sw000Letter", "data"));
    RequesterAnswers answers({0});
    ChooseInFileRequester(drawer.string(), {"letter"});
    SaveSelectedJobAs();
    AwaitUser();
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Path too long:\n" + drawer.string()});
    // The bare name is checked too, as a copy made without the refused drawer would end up under
    // it.
    EXPECT_FALSE(HostExists("letter"));
    EXPECT_FALSE(std::filesystem::exists(drawer / "letter"));
}

// The destination fills up, through the host's file size limit or the
// platform's fault hook, whether the volume copies by itself or the copy
// goes through reads and writes.
struct FullCase {
    const char* name;
    bool hostLimit;
    // When true, the volume's own copying is refused, which forces the copy through reads and
    // writes.
    bool copiesRefused;
};

class SaveAsFull : public SaveAsTest, public ::testing::WithParamInterface<FullCase> {
protected:
    void TearDown() override {
        // Zeros switch the write failure off. This runs for the host limit cases as well, and also
        // when an ASSERT ended the test early.
        FailFileWrites(0, 0);
        dos::RefuseCopies(false);
        SaveAsTest::TearDown();
    }
};

TEST_P(SaveAsFull, LeavesNoPartialFile) {
    const FullCase& c = GetParam();
    Open();
    // The job's own file has 300000 bytes, three times what either limit lets through, so it has
    // to be written before a limit is in force.
    Select(QueueData("sw000Letter", Pattern(300000)));
    RequesterAnswers answers({0});
    dos::RefuseCopies(c.copiesRefused);
    {
        // The limit exists in the host cases alone and goes with this block, before the results
        // are checked. The failure set by FailFileWrites is not bound to the block and stays until
        // TearDown.
        std::optional<FileSizeLimit> limit;
        if (c.hostLimit) {
            limit.emplace(100000);
            ASSERT_TRUE(limit->Set());
        } else {
            FailFileWrites(ERROR_DISK_FULL, 100000);
        }
        SaveAs("letter");
    }
    EXPECT_FALSE(std::filesystem::exists(saved_ / "letter"));
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(answers.Texts()[0].rfind("Cannot copy file: ", 0), 0u) << answers.Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveAsFull,
                         ::testing::Values(FullCase{"HostLimit", true, false}, FullCase{"FaultHook", false, false},
                                           FullCase{"HostLimitReadAndWritten", true, true},
                                           FullCase{"FaultHookReadAndWritten", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// CopyFile alone, on one volume (copied by the volume itself, or through
// reads and writes where it cannot) and onto a tmpfs, around its buffer
// and packet sizes.
struct CopyCase {
    const char* name;
    size_t size;
    bool otherVolume;
    bool copiesRefused;
};

class CopyFileTest : public SaveAsTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    void TearDown() override {
        // shm_ is set just by cases that made a directory on the tmpfs; that one lies outside the
        // Saved drawer and has to be removed here.
        if (!shm_.empty()) std::filesystem::remove_all(shm_);
        dos::RefuseCopies(false);
        SaveAsTest::TearDown();
    }
    std::filesystem::path shm_;
};

TEST_P(CopyFileTest, CopiesEveryByte) {
    const CopyCase& c = GetParam();
    std::filesystem::path target = saved_;
    if (c.otherVolume) {
        if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no tmpfs at /dev/shm";
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // is read only after the call.
        char pattern[] = "/dev/shm/spoolsteward-copy-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Noted at once, so TearDown removes the directory even if a later step fails.
        shm_ = target = pattern;
    }
    const std::string data = Pattern(c.size);
    MakeFile("sw000a", data, "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    dos::RefuseCopies(c.copiesRefused);
    EXPECT_EQ(CopyFile("sw000a", (target / "copy").c_str()), 0);
    EXPECT_EQ(HostFileContents(target / "copy"), data);
}

constexpr size_t kBuffer = 256 * 1024;
// One byte more than this, 8388609, leaves a second packet of a single byte.
constexpr size_t kCopyPacket = 8 * 1024 * 1024;

// Around the buffer the sizes are 262143, 262144 and 1048577: one short read, one exact fill after
// which the next read finds nothing, and four full buffers with one byte left over.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyFileTest,
                         ::testing::Values(CopyCase{"Empty", 0, false, false}, CopyCase{"OneByte", 1, false, false},
                                           CopyCase{"MoreThanOneCopyPacket", kCopyPacket + 1, false, false},
                                           CopyCase{"EmptyReadAndWritten", 0, false, true},
                                           CopyCase{"BelowOneBufferReadAndWritten", kBuffer - 1, false, true},
                                           CopyCase{"OneBufferReadAndWritten", kBuffer, false, true},
                                           CopyCase{"SeveralBuffersReadAndWritten", 4 * kBuffer + 1, false, true},
                                           CopyCase{"EmptyElsewhere", 0, true, false},
                                           CopyCase{"BelowOneBufferElsewhere", kBuffer - 1, true, false},
                                           CopyCase{"OneBufferElsewhere", kBuffer, true, false},
                                           CopyCase{"SeveralBuffersElsewhere", 4 * kBuffer + 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a crash in the middle of a copy would find: the destination's name
// is not there until the copy is whole, and the copy, with its comment,
// takes the name by one rename (replacing a file of that name).
DOSIFace savedDos;
std::vector<std::string> renameSeen;  // per rename: "OLD -> NEW: SIZE bytes, COMMENT, destination there"
// Stands in for the DOS Rename and notes the state just before each call passes on. It works
// through savedDos, since renaming through IDOS would land here again without end.
LONG SeeRename(DOSIFace* self, CONST_STRPTR oldName, CONST_STRPTR newName) {
    BPTR lock = savedDos.LockMethod(self, oldName, SHARED_LOCK);
    // Zeroed, so an old name that cannot be locked is noted as 0 bytes with an empty comment.
    FileInfoBlock info{};
    if (lock) savedDos.ExamineMethod(self, lock, &info);
    if (lock) savedDos.UnLockMethod(self, lock);
    BPTR there = savedDos.LockMethod(self, newName, SHARED_LOCK);
    if (there) savedDos.UnLockMethod(self, there);
    // FilePart drops the drawers, which keeps the expected texts free of the temporary path.
    renameSeen.push_back(std::string(IDOS->FilePart(oldName)) + " -> " + IDOS->FilePart(newName) + ": " +
                         std::to_string(info.fib_Size) + " bytes, " + info.fib_Comment +
                         (there ? ", destination there" : ""));
    return savedDos.RenameMethod(self, oldName, newName);
}

TEST_F(SaveAsTest, ACopyTakesItsNameOnlyOnceWhole) {
    MakeFile("sw000a", std::string(300000, 'a'), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    StoreHostFile(saved_ / "old", "the file being replaced");
    // The whole interface is copied before the method is replaced; afterwards
    // savedDos.RenameMethod would be SeeRename itself.
    savedDos = *IDOS;
    renameSeen.clear();
    IExec->SetMethod(reinterpret_cast<Interface*>(IDOS), offsetof(DOSIFace, RenameMethod),
                     reinterpret_cast<APTR>(SeeRename));
    LONG first = CopyFile("sw000a", (saved_ / "copy").c_str());
    LONG second = CopyFile("sw000a", (saved_ / "old").c_str());
    // The real method returns before any result is checked, so nothing below or in later tests
    // goes through SeeRename.
    IExec->SetMethod(reinterpret_cast<Interface*>(IDOS), offsetof(DOSIFace, RenameMethod),
                     reinterpret_cast<APTR>(savedDos.RenameMethod));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The new name takes one rename. The existing one takes two, as a DOS rename does not replace
    // a file: the first try finds the destination there, the second comes once it is gone.
    EXPECT_EQ(renameSeen, (std::vector<std::string>{
                              ".copy.part -> copy: 300000 bytes, RAWPRINTERDATA UNIT 0 PRINTCOUNT 1",
                              ".old.part -> old: 300000 bytes, RAWPRINTERDATA UNIT 0 PRINTCOUNT 1, destination there",
                              ".old.part -> old: 300000 bytes, RAWPRINTERDATA UNIT 0 PRINTCOUNT 1",
                          }));
    EXPECT_EQ(HostFileContents(saved_ / "old"), std::string(300000, 'a'));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(saved_)) left.push_back(entry.path().filename());
    // A directory is listed in no fixed order, hence the sorting. The exact list also shows that
    // no .part file stays behind.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"copy", "old"}));
}

TEST_F(SaveAsTest, AMissingSourceIsItsErrorAndMakesNoFile) {
    EXPECT_EQ(CopyFile("sw000none", (saved_ / "copy").c_str()), ERROR_OBJECT_NOT_FOUND);
    // IoErr is read right after the copy, before another DOS call can change it; it has to agree
    // with the returned code.
    EXPECT_EQ(IDOS->IoErr(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(saved_ / "copy"));
}

}  // namespace
