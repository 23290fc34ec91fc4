// Print files and QueueFiles: saved spool files come back as raw jobs
// with their comments' unit, copies and lock, other files become
// datatypes jobs that stay where they are.
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "printing/datatypes_print.h"
#include "printing/job_files.h"
#include "support/operations_fixture.h"
#include "support/requester_answers.h"

namespace {

class QueueFilesTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        nextJobMarker->active = 0;     // what is queued stays to be looked at
        datatypeJob = &runningPrint_;  // and so do files for datatypes: one such print runs at a time
        files_ = std::filesystem::path(root_) / "Files";
        std::filesystem::create_directories(files_);
    }
    void TearDown() override {
        datatypeJob = nullptr;
        OperationsTest::TearDown();  // the datatypes jobs' drawer locks go with the queue
    }
    Job runningPrint_{};
    void Put(const char* name, const std::string& data, const char* comment) {
        StoreHostFile((files_ / name).string(), data);
        if (comment) {
            ASSERT_TRUE(IDOS->SetComment((files_ / name).c_str(), comment));
        }
    }
    std::filesystem::path files_;
};

TEST_F(QueueFilesTest, PrintQueuesSpoolFilesAsRawJobsAndAPictureAsADatatypesJob) {
    Put("Letter", "letter data", "RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED");
    Put("Memo", "memo", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 3");
    Put("picture.png", "\x89PNG\r\n\x1a\n", nullptr);
    Open();
    ChooseInFileRequester(files_.string(), {"Letter", "Memo", "picture.png"});
    PrintFiles();
    AwaitUser();
    EXPECT_TRUE(shownRequest_.multiSelect);
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "sw000Memo", "sw000picture.png", "<marker>"}));

    Job* letter = FindJob("sw000Letter");
    EXPECT_EQ(letter->unit, 1);
    EXPECT_EQ(letter->printCount, 2);
    EXPECT_EQ(letter->locked, 1);
    EXPECT_EQ(letter->size, 11u);
    EXPECT_EQ(letter->sourceDir, ZERO);
    EXPECT_EQ(ReadHostFile("sw000Letter"), "letter data");
    Job* memo = FindJob("sw000Memo");
    EXPECT_EQ(memo->unit, 0);
    EXPECT_EQ(memo->printCount, 3);
    EXPECT_EQ(memo->locked, 0);

    Job* picture = FindJob("sw000picture.png");
    EXPECT_NE(picture->sourceDir, ZERO);
    EXPECT_EQ(picture->size, 0u);
    EXPECT_FALSE(HostExists("sw000picture.png"));  // it stays where it is
    char drawer[300];
    ASSERT_TRUE(IDOS->NameFromLock(picture->sourceDir, drawer, sizeof drawer));
    EXPECT_EQ(std::filesystem::path(drawer), files_);
}

TEST_F(QueueFilesTest, ASpoolFileIsRefusedWhenItsPathInTheSpoolDrawerIsTooLong) {
    static std::string spoolDrawer = "T:" + std::string(280, 's');
    settings[OPT_SPOOLDRAWER] = reinterpret_cast<intptr_t>(spoolDrawer.c_str());
    Put("Letter", "letter data", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    BPTR files = IDOS->Lock(files_.c_str(), SHARED_LOCK);
    char name[] = "Letter";
    WBArg args[] = {{files, name}};
    RequesterAnswers answers({0});
    QueueFiles(args, 1);
    IDOS->UnLock(files);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Path too long:\n" + spoolDrawer});
    EXPECT_EQ(Names(), std::vector<std::string>{"<marker>"});
    // no copy beside the dropped file
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files_), {}), 1);
}

TEST_F(QueueFilesTest, TwoFilesOfOneNameGetTwoNumbers) {
    std::filesystem::create_directories(files_ / "other");
    Put("Letter", "one", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    Put("other/Letter", "two", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    BPTR first = IDOS->Lock(files_.c_str(), SHARED_LOCK);
    BPTR second = IDOS->Lock((files_ / "other").c_str(), SHARED_LOCK);
    char name[] = "Letter";
    WBArg args[] = {{first, name}, {second, name}, {first, nullptr}};
    QueueFiles(args, 3);
    IDOS->UnLock(first);
    IDOS->UnLock(second);
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000Letter", "sw001Letter", "<marker>"}));
    EXPECT_EQ(ReadHostFile("sw001Letter"), "two");
}

TEST_F(QueueFilesTest, NewJobsTakeTheMarkersCopiesUnlessTheCommentSays) {
    nextJobMarker->printCount = 5;
    nextJobMarker->active = 0;  // new jobs wait, so the datatypes job is not printed away before it is looked at
    Put("Plain", "x", "RAWPRINTERDATA UNIT 0");
    Put("Text", "y", nullptr);
    BPTR drawer = IDOS->Lock(files_.c_str(), SHARED_LOCK);
    char plain[] = "Plain", text[] = "Text";
    WBArg args[] = {{drawer, plain}, {drawer, text}};
    QueueFiles(args, 2);
    IDOS->UnLock(drawer);
    EXPECT_EQ(FindJob("sw000Plain")->printCount, 5);
    EXPECT_EQ(FindJob("sw000Text")->printCount, 5);
}

}  // namespace
