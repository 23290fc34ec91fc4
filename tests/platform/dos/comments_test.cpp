/*
 * Sets file comments through DOS and reads them back with Examine, following them through rename,
 * hard link and delete. Every test runs once per comment store: the suite's bool parameter picks
 * the store in SetUp, after the machine is up, and TearDown puts the default back. Each test
 * starts from a file written on the host side, which therefore has no comment yet.
 */
#include "dos/dos_testing.h"
#include "dos_fixture.h"

namespace {

// Runs each test with the extended attribute and with the side store.
class Comments : public DosTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DosTest::SetUp();
        dos::ForceCommentSideStore(GetParam());
        WriteHostFile("sw000Letter", "data");
    }
    void TearDown() override {
        dos::ForceCommentSideStore(false);
        DosTest::TearDown();
    }
    // Reads the comment through a lock and Examine. A missing object gives "<no object>", so it
    // can't be mistaken for a file whose comment is empty.
    std::string CommentOf(const char* name) {
        BPTR lock = dos_->Lock(name, SHARED_LOCK);
        if (!lock) return "<no object>";
        FileInfoBlock fib;
        dos_->Examine(lock, &fib);
        dos_->UnLock(lock);
        return fib.fib_Comment;
    }
};

TEST_P(Comments, SetAndRead) {
    EXPECT_EQ(CommentOf("sw000Letter"), "");
    // The name differs in case from the file on disk; the comment must still land on sw000Letter.
    ASSERT_TRUE(dos_->SetComment("sw000letter", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED"));
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    ASSERT_TRUE(dos_->SetComment("sw000Letter", ""));
    EXPECT_EQ(CommentOf("sw000Letter"), "");
}

TEST_P(Comments, AtMost79Characters) {
    std::string longest(79, 'c');
    EXPECT_TRUE(dos_->SetComment("sw000Letter", longest.c_str()));
    EXPECT_EQ(CommentOf("sw000Letter"), longest);
    std::string tooLong(80, 'c');
    // One character too many is refused outright, not cut to 79, and the earlier comment stays.
    EXPECT_FALSE(dos_->SetComment("sw000Letter", tooLong.c_str()));
    EXPECT_EQ(dos_->IoErr(), ERROR_COMMENT_TOO_BIG);
    EXPECT_EQ(CommentOf("sw000Letter"), longest);
}

TEST_P(Comments, MoveWithRenameAndGoWithDelete) {
    ASSERT_TRUE(dos_->SetComment("sw000Letter", "kept"));
    ASSERT_TRUE(dos_->Rename("sw000Letter", "sw001Renamed"));
    EXPECT_EQ(CommentOf("sw001Renamed"), "kept");
    ASSERT_TRUE(dos_->DeleteFile("sw001Renamed"));
    // A file made after the delete must not inherit the comment of the one that went.
    WriteHostFile("fresh", "x");
    EXPECT_EQ(CommentOf("fresh"), "");
}

TEST_P(Comments, EachHardLinkKeepsItsOwnComment) {
    ASSERT_TRUE(dos_->SetComment("sw000Letter", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1"));
    BPTR lock = dos_->Lock("sw000Letter", SHARED_LOCK);
    ASSERT_NE(lock, ZERO);
    // FALSE asks for a hard link, with the lock as its target. The new name starts with the
    // comment the target has at that moment.
    ASSERT_TRUE(dos_->MakeLink("sw001Letter", lock, FALSE));
    dos_->UnLock(lock);
    EXPECT_EQ(CommentOf("sw001Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    // From here the two names differ. Both lead to one host file, so a comment kept only per file
    // would show the same text under either name.
    ASSERT_TRUE(dos_->SetComment("sw001Letter", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED"));
    EXPECT_EQ(CommentOf("sw000Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1");
    ASSERT_TRUE(dos_->SetComment("sw000Letter", "RAWPRINTERDATA UNIT 0 PRINTCOUNT 3"));
    EXPECT_EQ(CommentOf("sw001Letter"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    ASSERT_TRUE(dos_->Rename("sw001Letter", "sw002Memo"));
    EXPECT_EQ(CommentOf("sw002Memo"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    // Removing one name must leave the other's comment alone, and that comment must still be
    // changeable afterwards.
    ASSERT_TRUE(dos_->DeleteFile("sw000Letter"));
    EXPECT_EQ(CommentOf("sw002Memo"), "RAWPRINTERDATA UNIT 0 PRINTCOUNT 1 LOCKED");
    ASSERT_TRUE(dos_->SetComment("sw002Memo", "alone"));
    EXPECT_EQ(CommentOf("sw002Memo"), "alone");
    ASSERT_TRUE(dos_->DeleteFile("sw002Memo"));
    // The deleted name is used again, so a comment left behind under it would show up here.
    WriteHostFile("sw000Letter", "new");
    EXPECT_EQ(CommentOf("sw000Letter"), "");
}

TEST_P(Comments, MissingObject) {
    EXPECT_FALSE(dos_->SetComment("none", "x"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
}

// The parameter becomes the test's suffix: false runs as Attribute, true as SideStore.
INSTANTIATE_TEST_SUITE_P(Stores, Comments, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SideStore" : "Attribute"; });

}  // namespace
