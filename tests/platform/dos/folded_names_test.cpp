// A name looked up ignoring case follows the drawer as it stands at each
// lookup, whoever changed it in between: the machine or a program of the
// host behind its back.
#include <filesystem>
#include <functional>
#include <string>

#include "dos_fixture.h"

namespace {

class FoldedNames : public DosTest {
protected:
    // The name on the disk that `name` reaches, or "" when it reaches none.
    std::string Found(const std::string& name) {
        BPTR lock = dos_->Lock(name.c_str(), SHARED_LOCK);
        if (!lock) {
            EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND) << name;
            return std::string();
        }
        FileInfoBlock fib;
        EXPECT_TRUE(dos_->Examine(lock, &fib));
        dos_->UnLock(lock);
        return fib.fib_FileName;
    }
};

TEST_F(FoldedNames, AHostChangeBetweenTwoLookupsIsSeenAtTheSecond) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string&drawer)> before, change;
        const char* lookup;
        const char* found;
    } cases[] = {
        {"made", nullptr, [](const std::string& d) { StoreHostFile(d + "/sw000Letter", "x"); }, "SW000LETTER",
         "sw000Letter"},
        {"removed", [](const std::string& d) { StoreHostFile(d + "/sw000Letter", "x"); },
         [](const std::string& d) { fs::remove(d + "/sw000Letter"); }, "sw000letter", ""},
        {"renamed in case", [](const std::string& d) { StoreHostFile(d + "/sw000Letter", "x"); },
         [](const std::string& d) { fs::rename(d + "/sw000Letter", d + "/SW000letter"); }, "sw000LETTER",
         "SW000letter"},
        {"moved in", [](const std::string& d) { StoreHostFile(d + "/../Elsewhere", "x"); },
         [](const std::string& d) { fs::rename(d + "/../Elsewhere", d + "/Memo"); }, "MEMO", "Memo"},
        {"one of two in case, the first in order kept",
         [](const std::string& d) {
             StoreHostFile(d + "/aB", "x");
             StoreHostFile(d + "/Ab", "x");
         },
         [](const std::string& d) { StoreHostFile(d + "/AB", "x"); }, "ab", "AB"},
        {"the drawer replaced by another of its name", [](const std::string& d) { fs::create_directory(d + "-new"); },
         [](const std::string& d) {
             fs::rename(d, d + "-old");
             fs::rename(d + "-new", d);
             StoreHostFile(d + "/Note", "x");
         },
         "NOTE", "Note"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "case" + std::to_string(++number);
        std::string drawer = work_ + "/" + name;
        fs::create_directory(drawer);
        if (c.before) c.before(drawer);
        Found(name + "/" + c.lookup);
        c.change(drawer);
        EXPECT_EQ(Found(name + "/" + c.lookup), c.found);
    }
}

// The machine's own changes are seen at once too, in a drawer already
// looked in.
TEST_F(FoldedNames, ChangesThroughDosAreSeenAtTheNextLookup) {
    EXPECT_EQ(Found("sw000JOB"), "");
    BPTR file = dos_->Open("sw000Job", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    dos_->Close(file);
    EXPECT_EQ(Found("SW000job"), "sw000Job");
    ASSERT_TRUE(dos_->Rename("sw000job", "sw001Job"));
    EXPECT_EQ(Found("SW000job"), "");
    EXPECT_EQ(Found("sw001JOB"), "sw001Job");
    ASSERT_TRUE(dos_->DeleteFile("SW001JOB"));
    EXPECT_EQ(Found("sw001Job"), "");
}

}  // namespace
