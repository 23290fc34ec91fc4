// The order of a drawer's entries: oldest first, for ExNext and for the
// walk of MatchFirst and MatchNext alike.
#include <filesystem>
#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

class DrawerOrder : public DosTest {
protected:
    // Makes a file through DOS, as the program makes its spool files.
    void MakeFile(const char* name) {
        BPTR file = dos_->Open(name, MODE_NEWFILE);
        ASSERT_NE(file, ZERO) << name;
        EXPECT_EQ(dos_->Write(file, "x", 1), 1);
        dos_->Close(file);
    }

    std::vector<std::string> ByExNext() {
        std::vector<std::string> names;
        FileInfoBlock fib;
        EXPECT_TRUE(dos_->Examine(workLock_, &fib));
        while (dos_->ExNext(workLock_, &fib)) names.push_back(fib.fib_FileName);
        EXPECT_EQ(dos_->IoErr(), ERROR_NO_MORE_ENTRIES);
        return names;
    }

    std::vector<std::string> ByMatch(const char* pattern) {
        std::vector<std::string> names;
        AnchorPath anchor{};
        for (LONG error = dos_->MatchFirst(pattern, &anchor); error == 0; error = dos_->MatchNext(&anchor)) {
            names.push_back(anchor.ap_Info.fib_FileName);
        }
        EXPECT_EQ(dos_->IoErr(), ERROR_NO_MORE_ENTRIES);
        dos_->MatchEnd(&anchor);
        return names;
    }
};

// Files made in a quick row share the host's birth time; their order is
// still the order they were made in, not that of their names.
TEST_F(DrawerOrder, FilesComeInTheOrderTheyWereMade) {
    const std::vector<std::string> made = {"sw000zulu", "sw000yankee", "sw000xray", "sw000whiskey", "sw000victor"};
    for (const std::string& name : made) MakeFile(name.c_str());
    EXPECT_EQ(ByExNext(), made);
    EXPECT_EQ(ByMatch("sw[0-9]#?"), made);
}

// An object made outside the machine goes by its birth time among the
// machine's own; drawers count like files.
TEST_F(DrawerOrder, HostObjectsAndDrawersTakeTheirPlace) {
    WriteHostFile("b", "made on the host");
    MakeFile("c");
    BPTR drawer = dos_->CreateDir("a");
    ASSERT_NE(drawer, ZERO);
    dos_->UnLock(drawer);
    MakeFile("0");
    EXPECT_EQ(ByExNext(), (std::vector<std::string>{"b", "c", "a", "0"}));
}

// The listing is taken at the first ExNext after Examine, so an Examine
// again starts over with what the drawer holds then.
TEST_F(DrawerOrder, ExamineAgainStartsAFreshListing) {
    MakeFile("z");
    EXPECT_EQ(ByExNext(), (std::vector<std::string>{"z"}));
    MakeFile("y");
    EXPECT_EQ(ByExNext(), (std::vector<std::string>{"z", "y"}));
}

}  // namespace
