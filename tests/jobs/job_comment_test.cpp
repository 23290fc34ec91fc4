// The spool file comment: written exactly, read back against its template.
#include "jobs/job_comment.h"

#include "support/job_store_fixture.h"

namespace {

// Takes the job comment both ways. WriteJobComment turns a job's unit, count and lock into text on
// its spool file, and ReadJobComment parses such text into a SpoolComment. The reading tests hand
// the one RDArgs made in SetUp to call after call, so a parse must also work after one that
// failed. nextJobMarker is shared state: its printCount stands in when a comment gives no usable
// count, so those tests set it first.
class JobComment : public JobStoreTest {
protected:
    void SetUp() override {
        JobStoreTest::SetUp();
        args_ = static_cast<RDArgs*>(IDOS->AllocDosObject(DOS_RDARGS, nullptr));
        ASSERT_NE(args_, nullptr);
    }
    void TearDown() override {
        IDOS->FreeDosObject(DOS_RDARGS, args_);
        JobStoreTest::TearDown();
    }
    RDArgs* args_ = nullptr;
};

TEST_F(JobComment, WrittenExactlyLockedAndUnlocked) {
    MakeSpoolFile("sw000a", 3, nullptr);
    Job* job = AddJob("sw000a", 3, 1, 0, true);
    EXPECT_TRUE(WriteJobComment(job));
    EXPECT_EQ(CommentOf("sw000a"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    job->locked = 0;
    job->unit = 2;
    job->printCount = 3;
    EXPECT_TRUE(WriteJobComment(job));
    EXPECT_EQ(CommentOf("sw000a"), "RAWPRINTERDATA UNIT 2 PRINTCOUNT 3");
}

TEST_F(JobComment, NothingForTheMarker) {
    EXPECT_TRUE(WriteJobComment(nextJobMarker));
}

// No spool file is made for this job, so SetComment has nothing to act on. The watch must exist
// before the write to catch the requester.
TEST_F(JobComment, FailureIsShownWithTheDosError) {
    Job* job = AddJob("sw000gone", 3);
    RequesterWatch watch;
    EXPECT_FALSE(WriteJobComment(job));
    EXPECT_EQ(watch.Texts(), (std::vector<std::string>{"SetComment() failed: object not found"}));
}

TEST_F(JobComment, ReadAgainstTheTemplate) {
    // Seven is neither zero nor one, so a 7 read back can only be the marker's count.
    nextJobMarker->printCount = 7;
    struct Case {
        const char* comment;
        bool spool;
        UWORD unit, printCount;
        bool locked;
        bool incomplete = false;
    };
    // Keywords may come in either case, in another order and with "=". A unit keeps its low 16
    // bits: 65537 - 65536 = 1.
    const Case cases[] = {
        {"RAWPRINTERDATA UNIT 1 PRINTCOUNT 2 LOCKED", true, 1, 2, true},
        {"RAWPRINTERDATA", true, 0, 7, false},
        {"UNIT 1", false, 0, 0, false},
        {"", false, 0, 0, false},
        {"locked printcount=3 rawprinterdata unit=2", true, 2, 3, true},
        {"RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED INCOMPLETE", true, 0, 1, true, true},
        {"incomplete RAWPRINTERDATA", true, 0, 7, false, true},
        {"RAWPRINTERDATA UNIT 65537 PRINTCOUNT 2", true, 1, 2, false},
        {"RAWPRINTERDATA UNIT one", false, 0, 0, false},
        {"RAWPRINTERDATA COPIES 2", false, 0, 0, false},
        {"Made by a paint program", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The odd starting values expose a field that ReadJobComment leaves unset.
        SpoolComment read{99, 99, TRUE, TRUE};
        ASSERT_EQ(ReadJobComment(args_, c.comment, &read), c.spool) << c.comment;
        if (!c.spool) continue;
        EXPECT_EQ(read.unit, c.unit) << c.comment;
        EXPECT_EQ(read.printCount, c.printCount) << c.comment;
        EXPECT_EQ(read.locked, c.locked) << c.comment;
        EXPECT_EQ(read.incomplete, c.incomplete) << c.comment;
    }
}

// A count the window could not set is bad input: the comment is read as
// one without PRINTCOUNT, never as thousands of copies.
TEST_F(JobComment, APrintCountOutsideTheWindowsRangeIsTheMarkers) {
    nextJobMarker->printCount = 7;
    const struct {
        const char* count;
        // 1 and 999 are the ends of the range. 65538 cut to 16 bits would be 2, so getting 7 shows
        // that the whole number is checked.
        UWORD printCount;
    } cases[] = {{"-3", 7}, {"0", 7}, {"1", 1}, {"999", 999}, {"1000", 7}, {"65538", 7}};
    for (const auto& c : cases) {
        std::string comment = std::string("RAWPRINTERDATA UNIT 1 PRINTCOUNT ") + c.count;
        SpoolComment read{99, 99, TRUE, TRUE};
        ASSERT_TRUE(ReadJobComment(args_, comment.c_str(), &read)) << comment;
        EXPECT_EQ(read.printCount, c.printCount) << comment;
        EXPECT_EQ(read.unit, 1) << comment;
    }
}

}  // namespace
