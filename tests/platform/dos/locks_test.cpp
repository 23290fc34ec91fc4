/*
 * Checks which holds on one file or drawer can exist side by side, and what the calls that make,
 * change, copy and compare locks give back. Each test starts with a host file "obj" and reaches it
 * through dos_ by a name relative to the work drawer. Where a refusal is examined, the ZERO or
 * false result comes first and IoErr is read next, before a later call can replace the code. Tests
 * drop what they hold as they go, since a hold left behind would turn the following requests on
 * the same object into refusals.
 */
#include "dos_fixture.h"

namespace {

class Locks : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // The content counts too: the link test reads "data" back through both of its new names.
        WriteHostFile("obj", "data");
    }

    // Takes the first kind of hold on "obj" and tries the second.
    BPTR Take(int kind) {
        // Kinds 0 to 4 are also the row and column numbers of the table in the first test, so the
        // order of the cases has to match it. Kind 4 is reached through the default branch.
        switch (kind) {
            case 0:
                return dos_->Lock("obj", SHARED_LOCK);
            case 1:
                return dos_->Lock("obj", EXCLUSIVE_LOCK);
            case 2:
                return dos_->Open("obj", MODE_OLDFILE);
            case 3:
                return dos_->Open("obj", MODE_NEWFILE);
            default:
                return dos_->Open("obj", MODE_READWRITE);
        }
    }
    void Drop(int kind, BPTR object) {
        // Kinds 0 and 1 came from Lock and go back through UnLock; the others are file handles and
        // need Close.
        if (kind <= 1) {
            dos_->UnLock(object);
        } else {
            dos_->Close(object);
        }
    }
};

TEST_F(Locks, ExclusionBetweenLocksAndOpenFiles) {
    const char* names[] = {"shared lock", "exclusive lock", "MODE_OLDFILE", "MODE_NEWFILE", "MODE_READWRITE"};
    // allowed[first][second]: may the second be taken while the first is held?
    const bool allowed[5][5] = {
        {true, false, true, false, true},     // shared lock
        {false, false, false, false, false},  // exclusive lock
        {true, false, true, false, true},     // MODE_OLDFILE
        {true, false, true, false, true},     // MODE_NEWFILE: readers may follow the writer
        {true, false, true, false, true},     // MODE_READWRITE
    };
    // Tries all 25 ordered pairs on the same file. The order within a pair matters: allowed[3][0]
    // is true, as a shared lock may join a file opened with MODE_NEWFILE, but allowed[0][3] is
    // false, as MODE_NEWFILE may not join a shared lock.
    for (int first = 0; first < 5; ++first) {
        for (int second = 0; second < 5; ++second) {
            BPTR a = Take(first);
            // Without the first hold the second would prove nothing, so the test stops here.
            ASSERT_NE(a, ZERO) << names[first];
            BPTR b = Take(second);
            EXPECT_EQ(b != ZERO, allowed[first][second]) << names[first] << " then " << names[second];
            if (b) {
                Drop(second, b);
            } else {
                // Read before the first hold is dropped, while the refused request is still the
                // last call made.
                EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_IN_USE);
            }
            // Leaves "obj" free again, so that each pair starts from the same state.
            Drop(first, a);
        }
    }
}

TEST_F(Locks, ChangeModeToExclusiveOnlyForTheSoleHolder) {
    BPTR lock = dos_->Lock("obj", SHARED_LOCK);
    BPTR reader = dos_->Open("obj", MODE_OLDFILE);
    // The reader is a second shared hold, so the lock cannot become exclusive. The same call
    // succeeds below, once the reader is closed.
    EXPECT_FALSE(dos_->ChangeMode(CHANGE_LOCK, lock, EXCLUSIVE_LOCK));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_IN_USE);
    dos_->Close(reader);
    EXPECT_TRUE(dos_->ChangeMode(CHANGE_LOCK, lock, EXCLUSIVE_LOCK));
    EXPECT_EQ(dos_->Open("obj", MODE_OLDFILE), ZERO);
    // Going back to shared lets readers in again, which the next Open shows.
    EXPECT_TRUE(dos_->ChangeMode(CHANGE_LOCK, lock, SHARED_LOCK));
    BPTR file = dos_->Open("obj", MODE_OLDFILE);
    EXPECT_NE(file, ZERO);
    // CHANGE_FH takes a file handle where CHANGE_LOCK takes a lock, under the same rule. This time
    // the lock is the other holder that stands in the way.
    EXPECT_FALSE(dos_->ChangeMode(CHANGE_FH, file, EXCLUSIVE_LOCK));
    dos_->UnLock(lock);
    EXPECT_TRUE(dos_->ChangeMode(CHANGE_FH, file, EXCLUSIVE_LOCK));
    EXPECT_EQ(dos_->Lock("obj", SHARED_LOCK), ZERO);
    dos_->Close(file);
}

TEST_F(Locks, DeleteRefusedWhileHeld) {
    BPTR lock = dos_->Lock("obj", SHARED_LOCK);
    // Even a shared lock is enough to refuse the deletion.
    EXPECT_FALSE(dos_->DeleteFile("obj"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_IN_USE);
    dos_->UnLock(lock);
    EXPECT_TRUE(dos_->DeleteFile("obj"));
    EXPECT_FALSE(HostExists("obj"));
    EXPECT_FALSE(dos_->DeleteFile("obj"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Locks, DupParentSameAndNames) {
    BPTR lock = dos_->Lock("obj", SHARED_LOCK);
    // The copy is a hold of its own and needs its own UnLock.
    BPTR copy = dos_->DupLock(lock);
    ASSERT_NE(copy, ZERO);
    EXPECT_EQ(dos_->SameLock(lock, copy), LOCK_SAME);
    BPTR parent = dos_->ParentDir(lock);
    ASSERT_NE(parent, ZERO);
    // Two separate locks compare as LOCK_SAME when they stand for the same object, here the work
    // drawer that the fixture has locked.
    EXPECT_EQ(dos_->SameLock(parent, workLock_), LOCK_SAME);
    EXPECT_EQ(dos_->SameLock(parent, lock), LOCK_SAME_VOLUME);
    EXPECT_TRUE(dos_->SameDevice(parent, lock));
    char name[512];
    ASSERT_TRUE(dos_->NameFromLock(lock, name, sizeof name));
    EXPECT_EQ(std::string(name), work_ + "/obj");
    // Four bytes cannot hold the path, so the call fails instead of giving a shortened name.
    EXPECT_FALSE(dos_->NameFromLock(lock, name, 4));
    EXPECT_EQ(dos_->IoErr(), ERROR_LINE_TOO_LONG);
    BPTR file = dos_->Open("obj", MODE_OLDFILE);
    BPTR fromFile = dos_->DupLockFromFH(file);
    EXPECT_EQ(dos_->SameLock(fromFile, lock), LOCK_SAME);
    BPTR parentOfFile = dos_->ParentOfFH(file);
    EXPECT_EQ(dos_->SameLock(parentOfFile, workLock_), LOCK_SAME);
    // Five locks were taken here, each with its own release. workLock_ is not among them, as it
    // belongs to the fixture.
    for (BPTR each : {copy, parent, fromFile, parentOfFile, lock}) dos_->UnLock(each);
    dos_->Close(file);
}

TEST_F(Locks, CreateDirReturnsAnExclusiveLock) {
    BPTR dir = dos_->CreateDir("Spool");
    ASSERT_NE(dir, ZERO);
    // Asks with another case on purpose: the refusal shows both that the new lock is exclusive and
    // that "spool" finds "Spool".
    EXPECT_EQ(dos_->Lock("spool", SHARED_LOCK), ZERO);
    dos_->UnLock(dir);
    BPTR again = dos_->Lock("SPOOL", SHARED_LOCK);
    EXPECT_NE(again, ZERO);
    dos_->UnLock(again);
    EXPECT_EQ(dos_->CreateDir("spool"), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_EXISTS);
    // A missing drawer in the path is not made along the way.
    EXPECT_EQ(dos_->CreateDir("missing/spool"), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_TRUE(std::filesystem::is_directory(work_ + "/Spool"));
}

TEST_F(Locks, CurrentDirMakesNamesRelative) {
    BPTR dir = dos_->CreateDir("sub");
    // CreateDir's lock is exclusive; as a shared one it lets other holders in while the drawer is
    // current.
    dos_->ChangeMode(CHANGE_LOCK, dir, SHARED_LOCK);
    BPTR old = dos_->CurrentDir(dir);
    EXPECT_EQ(old, workLock_);
    BPTR file = dos_->Open("inner", MODE_NEWFILE);
    dos_->Close(file);
    EXPECT_TRUE(HostExists("sub/inner"));
    // The old directory goes back before dir is unlocked, or the process would be left with a
    // released lock as its current directory.
    dos_->CurrentDir(old);
    dos_->UnLock(dir);
}

// Names are found whatever their case, and keep the case they were made with.
TEST_F(Locks, NamesResolveIgnoringCase) {
    WriteHostFile("sw000Letter", "old");
    BPTR lock = dos_->Lock("sw000letter", SHARED_LOCK);
    ASSERT_NE(lock, ZERO);
    FileInfoBlock fib;
    ASSERT_TRUE(dos_->Examine(lock, &fib));
    // The block carries the stored spelling, not the one the lock was asked for with.
    EXPECT_STREQ(fib.fib_FileName, "sw000Letter");
    dos_->UnLock(lock);

    // MODE_NEWFILE with another spelling empties the file that exists and does not make a second
    // one beside it.
    BPTR file = dos_->Open("sw000LETTER", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    dos_->Write(file, "new", 3);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("sw000Letter"), "new");
    EXPECT_FALSE(HostExists("sw000LETTER"));

    std::filesystem::create_directory(work_ + "/Drawer");
    WriteHostFile("Drawer/File", "x");
    BPTR deep = dos_->Open("drawer/FILE", MODE_OLDFILE);
    EXPECT_NE(deep, ZERO);
    dos_->Close(deep);
}

TEST_F(Locks, RenameChangesCaseAndRefusesExisting) {
    WriteHostFile("other", "o");
    // A new name that differs only in case is no clash with the file itself, whereas "Other" below
    // clashes with "other".
    EXPECT_TRUE(dos_->Rename("obj", "OBJ"));
    EXPECT_TRUE(HostExists("OBJ"));
    EXPECT_FALSE(dos_->Rename("OBJ", "Other"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_EXISTS);
    EXPECT_FALSE(dos_->Rename("none", "x"));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Locks, ExamineAndExNextListADrawer) {
    // Made before "a", so that the expected list tells order of age from order of the alphabet.
    BPTR file = dos_->Open("b", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(dos_->Write(file, "12345", 5), 5);
    dos_->Close(file);
    dos_->UnLock(dos_->CreateDir("a"));
    FileInfoBlock fib;
    // Examine prepares the block for ExNext, which keeps its place in it; the same block has to
    // serve the whole loop.
    ASSERT_TRUE(dos_->Examine(workLock_, &fib));
    EXPECT_GT(fib.fib_DirEntryType, 0);
    std::vector<std::string> names;
    while (dos_->ExNext(workLock_, &fib)) {
        names.push_back(fib.fib_FileName);
        if (names.back() == "b") {
            EXPECT_LT(fib.fib_DirEntryType, 0);
            EXPECT_EQ(fib.fib_Size, 5);
        }
    }
    // ExNext also returns false on an error, so only this code proves that the list was read to
    // its end.
    EXPECT_EQ(dos_->IoErr(), ERROR_NO_MORE_ENTRIES);
    EXPECT_EQ(names, (std::vector<std::string>{"obj", "b", "a"}));  // oldest first
}

TEST_F(Locks, InfoGivesTheHostBlockSize) {
    InfoData info;
    ASSERT_TRUE(dos_->Info(workLock_, &info));
    EXPECT_GE(info.id_BytesPerBlock, 512);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 513 & 512 is
    // 512.
    EXPECT_EQ(info.id_BytesPerBlock & (info.id_BytesPerBlock - 1), 0);
}

TEST_F(Locks, HardAndSoftLinks) {
    BPTR lock = dos_->Lock("obj", SHARED_LOCK);
    EXPECT_TRUE(dos_->MakeLink("hard", lock, LINK_HARD));
    dos_->UnLock(lock);
    // A hard link takes a lock on its target, a soft link the target's name, passed as an address
    // in the same integer parameter.
    EXPECT_TRUE(dos_->MakeLink("soft", reinterpret_cast<intptr_t>("obj"), LINK_SOFT));
    EXPECT_EQ(ReadHostFile("hard"), "data");
    EXPECT_EQ(ReadHostFile("soft"), "data");
    EXPECT_FALSE(dos_->MakeLink("soft", reinterpret_cast<intptr_t>("obj"), LINK_SOFT));
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_EXISTS);
}

}  // namespace
