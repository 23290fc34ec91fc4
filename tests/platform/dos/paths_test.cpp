/*
 * Checks how DOS paths are joined, split and resolved to host directories, and how host.conf
 * changes the assigns behind them. Most tests run on the machine that DosTest boots; two derived
 * fixtures fill hostConf_ before that boot, so the body finds the assigns in place. Assigns are
 * mostly checked by locking them and comparing the host path from NameFromLock with a place under
 * root_. The parser test boots no machine and clears the parsed settings itself.
 */
#include <cstring>

#include "dos_fixture.h"
#include "machine/assigns.h"
#include "machine/host_conf.h"

namespace {

class Paths : public DosTest {};

TEST_F(Paths, AddPartJoinsAndReplaces) {
    struct Case {
        const char* dir;
        const char* file;
        const char* expected;
    } cases[] = {
        {"T:spool", "sw000Letter", "T:spool/sw000Letter"},
        {"T:", "x", "T:x"},
        {"", "x", "x"},
        {"a/", "b", "a/b"},
        {"a", "SYS:abs", "SYS:abs"},
        {"a", "/host/path", "/host/path"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // AddPart edits the buffer in place, so each case starts from a fresh copy of its drawer.
        strcpy(buffer, c.dir);
        EXPECT_TRUE(dos_->AddPart(buffer, c.file, sizeof buffer)) << c.dir << " + " << c.file;
        EXPECT_STREQ(buffer, c.expected);
    }
    // "T:spool" and its terminator fill all 8 bytes; joined with "/x" it would need 10. The
    // refused call must leave the buffer as it was.
    char small[8] = "T:spool";
    EXPECT_FALSE(dos_->AddPart(small, "x", sizeof small));
    EXPECT_STREQ(small, "T:spool");
}

TEST_F(Paths, FilePartAndPathPart) {
    // pathLength is the offset where PathPart points: a separating slash is left out (7 for
    // "T:spool/sw000a"), but a colon or a leading slash belongs to the path (2 for "T:x", 1 for
    // "/x").
    struct Case {
        const char* path;
        const char* file;
        size_t pathLength;
    } cases[] = {
        {"T:spool/sw000a", "sw000a", 7}, {"T:x", "x", 2}, {"x", "x", 0}, {"/x", "x", 1}, {"a/b/", "", 3},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(dos_->FilePart(c.path), c.file) << c.path;
        EXPECT_EQ(static_cast<size_t>(dos_->PathPart(c.path) - c.path), c.pathLength) << c.path;
    }
}

TEST_F(Paths, StandardAssignsPointIntoTheRoot) {
    struct Case {
        const char* assign;
        const char* drawer;
    } cases[] = {{"T:", "T"},       {"sys:", "Sys"},       {"ENV:", "Env"},
                 {"Devs:", "Devs"}, {"LOCALE:", "Locale"}, {"HELP:", "Help"}};
    // "sys:" finding Sys also shows that assigns match in any case.
    for (const Case& c : cases) {
        BPTR lock = dos_->Lock(c.assign, SHARED_LOCK);
        ASSERT_NE(lock, ZERO) << c.assign;
        char name[512];
        ASSERT_TRUE(dos_->NameFromLock(lock, name, sizeof name));
        EXPECT_EQ(std::string(name), root_ + "/" + c.drawer);
        dos_->UnLock(lock);
    }
}

// The program's drawer, PROGDIR:, lies in the root: the root itself on a
// machine that runs no program, else the drawer named after the program,
// made on its first start; host.conf may assign it elsewhere.
std::string ProgDir(DOSIFace* dos) {
    // Stays empty when the lock fails, so a missing PROGDIR: shows up as a mismatch in the caller.
    char name[512] = "";
    BPTR lock = dos->Lock("PROGDIR:", SHARED_LOCK);
    if (lock) dos->NameFromLock(lock, name, sizeof name);
    dos->UnLock(lock);
    return name;
}

TEST_F(Paths, ProgramDrawerIsInTheRoot) {
    EXPECT_EQ(ProgDir(dos_), root_);
    host::AssignProgramDrawer("Spoolsteward");
    EXPECT_EQ(ProgDir(dos_), root_ + "/Spoolsteward");
    EXPECT_EQ(std::filesystem::status(root_ + "/Spoolsteward").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

class AssignedProgramDrawer : public DosTest {
protected:
    void SetUp() override {
        // Must be set before the boot in DosTest::SetUp; T is taken relative to the root.
        hostConf_ = "[assigns]\nPROGDIR = T\n";
        DosTest::SetUp();
    }
};

TEST_F(AssignedProgramDrawer, HostConfDecides) {
    host::AssignProgramDrawer("Spoolsteward");
    EXPECT_EQ(ProgDir(dos_), root_ + "/T");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Spoolsteward"));
}

TEST_F(Paths, UnknownAssignIsNotMounted) {
    EXPECT_EQ(dos_->Lock("NOSUCH:x", SHARED_LOCK), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_DEVICE_NOT_MOUNTED);
}

TEST_F(Paths, NilDiscardsAndReadsNothing) {
    BPTR nil = dos_->Open("nil:", MODE_NEWFILE);
    ASSERT_NE(nil, ZERO);
    // NIL: reports the full count as written, while a read gives 0, the end of the file.
    EXPECT_EQ(dos_->Write(nil, "abc", 3), 3);
    char buffer[4];
    EXPECT_EQ(dos_->Read(nil, buffer, sizeof buffer), 0);
    EXPECT_TRUE(dos_->Close(nil));
}

TEST_F(Paths, HostConfIsWrittenWithCommentedDefaults) {
    ASSERT_TRUE(std::filesystem::exists(root_ + "/host.conf"));
    std::string text = Contents("host.conf");
    EXPECT_NE(text.find("[assigns]"), std::string::npos);
    EXPECT_NE(text.find("# PROGDIR"), std::string::npos);
    for (const char* drawer : {"T", "Sys", "Env", "Devs", "Locale", "Help", "Output"}) {
        EXPECT_TRUE(std::filesystem::is_directory(root_ + "/" + drawer)) << drawer;
    }
    EXPECT_EQ(std::filesystem::status(root_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(HostConf, SectionsKeysAndLastValueWins) {
    host::ParseHostConf(
        "# comment\n[Assigns]\nWORK = /tmp/w\n work=/tmp/v \n[display]\nbackend = headless\nnot a setting\n");
    EXPECT_STREQ(host::HostConfValue("assigns", "work"), "/tmp/v");
    EXPECT_STREQ(host::HostConfValue("DISPLAY", "Backend"), "headless");
    EXPECT_EQ(host::HostConfValue("display", "missing"), nullptr);
    // Both WORK lines stay in the section, hence 2, though a lookup gives the later value.
    EXPECT_EQ(host::HostConfSection("assigns").size(), 2u);
    // The settings outlive the test body, so they are dropped here before another test can see
    // them.
    host::ClearHostConf();
}

// An assign from host.conf, relative to the root.
class HostConfAssigns : public DosTest {
protected:
    void SetUp() override {
        // The assign's target has to exist for the test to create a file in it.
        std::filesystem::create_directory(root_ + "/Work");
        hostConf_ = "[assigns]\nWORK = Work\n";
        DosTest::SetUp();
    }
};

TEST_F(HostConfAssigns, AddedAtBoot) {
    BPTR file = dos_->Open("work:new", MODE_NEWFILE);
    EXPECT_NE(file, ZERO);
    dos_->Close(file);
    EXPECT_TRUE(std::filesystem::exists(root_ + "/Work/new"));
}

}  // namespace
