// The host's names and owners of objects: kept with the object, read by
// any name that finds it; a rename drops the name, unless a link shares
// it, and keeps the owner.
#include "dos/dos_platform.h"
#include "dos_fixture.h"

namespace {

class HostNames : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        WriteHostFile("sw000??? Report", "data");
    }
};

const char kSent[] = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E Report";

TEST_F(HostNames, KeptWithTheObjectAndFoundByItsName) {
    EXPECT_EQ(dos::KeptHostName("sw000??? Report"), "");
    dos::KeepHostName("sw000??? Report", kSent);
    EXPECT_EQ(dos::KeptHostName("sw000??? Report"), kSent);
    EXPECT_EQ(dos::KeptHostName("SW000??? REPORT"), kSent);
    EXPECT_EQ(dos::KeptHostName("sw001Missing"), "");
}

TEST_F(HostNames, ARenameDropsIt) {
    dos::KeepHostName("sw000??? Report", kSent);
    ASSERT_TRUE(dos_->Rename("sw000??? Report", "sw000Memo"));
    EXPECT_EQ(dos::KeptHostName("sw000Memo"), "");
    ASSERT_TRUE(dos_->Rename("sw000Memo", "sw000??? Report"));
    EXPECT_EQ(dos::KeptHostName("sw000??? Report"), "");
}

TEST_F(HostNames, ARenameKeepsTheOwner) {
    dos::KeepOwner("sw000??? Report", "ann");
    ASSERT_TRUE(dos_->Rename("sw000??? Report", "sw000Memo"));
    EXPECT_EQ(dos::KeptOwner("sw000Memo"), "ann");
    EXPECT_EQ(dos::KeptOwner("sw001Missing"), "");
}

TEST_F(HostNames, ARenameOfOneLinkLeavesTheNameTheOtherShows) {
    dos::KeepHostName("sw000??? Report", kSent);
    BPTR lock = dos_->Lock("sw000??? Report", SHARED_LOCK);
    ASSERT_NE(lock, 0);
    ASSERT_TRUE(dos_->MakeLink("sw001??? Report", lock, FALSE));
    dos_->UnLock(lock);
    ASSERT_TRUE(dos_->Rename("sw001??? Report", "sw000Memo"));
    EXPECT_EQ(dos::KeptHostName("sw000??? Report"), kSent);
}

}  // namespace
