// ReplaceFile: the machine's own writers put a new file in the place of an
// old one in one step, or leave the old one as it was.
#include "dos/replace_file.h"

#include <filesystem>

#include "dos_fixture.h"

namespace {

using ReplaceFile = DosTest;

TEST_F(ReplaceFile, TheNewFileTakesThePlaceOfTheOld) {
    WriteHostFile("icon.new", "new");
    WriteHostFile("Icon", "old");
    EXPECT_TRUE(dos::ReplaceFile("icon.new", "icon"));
    EXPECT_EQ(ReadHostFile("Icon"), "new");  // under the name it had
    EXPECT_FALSE(HostExists("icon.new"));
    EXPECT_FALSE(HostExists("icon"));
    // Where there was none, it is a rename.
    WriteHostFile("other.new", "other");
    EXPECT_TRUE(dos::ReplaceFile("other.new", "T:work/Other"));
    EXPECT_EQ(ReadHostFile("Other"), "other");
}

TEST_F(ReplaceFile, RefusedReplacementsLeaveBothFiles) {
    std::filesystem::create_directory(work_ + "/Drawer");
    WriteHostFile("Icon", "old");
    WriteHostFile("Icon.new", "new");
    BPTR lock = dos_->Lock("Icon", SHARED_LOCK);
    ASSERT_NE(lock, ZERO);
    struct Case {
        const char* from;
        const char* to;
        LONG error;
    } cases[] = {
        {"Icon.new", "Icon", ERROR_OBJECT_IN_USE},  // held by the lock
        {"Icon.new", "Drawer", ERROR_OBJECT_WRONG_TYPE},
        {"Missing", "Other", ERROR_OBJECT_NOT_FOUND},
        {"Icon.new", "NoDrawer/Icon", ERROR_OBJECT_NOT_FOUND},
    };
    for (const Case& c : cases) {
        dos_->SetIoErr(0);
        EXPECT_FALSE(dos::ReplaceFile(c.from, c.to)) << c.to;
        EXPECT_EQ(dos_->IoErr(), c.error) << c.to;
    }
    dos_->UnLock(lock);
    EXPECT_EQ(ReadHostFile("Icon"), "old");
    EXPECT_EQ(ReadHostFile("Icon.new"), "new");
}

}  // namespace
