// ACTION_COPY_DATA: a handler copying between two of its own files, from
// where each handle stands, with the count, the end, a full volume, and
// the refusals that send the sender back to reads and writes.
#include <string>

#include "dos/dos_testing.h"
#include "dos_fixture.h"
#include "platform/host.h"

namespace {

class CopyData : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        if (HasFatalFailure()) return;
        for (int n = 0; n < 10000; ++n) data_ += "0123456789";
        WriteHostFile("source", data_);
    }
    // One packet to the destination's handler: Res1, with Res2 in IoErr.
    LONG Copy(BPTR to, intptr_t from, LONG length) {
        auto* handle = static_cast<FileHandle*>(BADDR(to));
        return dos_->DoPkt(handle->fh_Type, ACTION_COPY_DATA, handle->fh_Arg1, from, length, 0, 0);
    }
    static intptr_t Arg(BPTR file) { return static_cast<FileHandle*>(BADDR(file))->fh_Arg1; }
    std::string data_;
};

TEST_F(CopyData, CopiesFromWhereEachHandleStandsUntilTheSourceEnds) {
    BPTR from = dos_->Open("source", MODE_OLDFILE);
    BPTR to = dos_->Open("copy", MODE_NEWFILE);
    ASSERT_NE(from, ZERO);
    ASSERT_NE(to, ZERO);
    EXPECT_EQ(dos_->Seek(from, 10, OFFSET_BEGINNING), 0);
    EXPECT_EQ(dos_->Write(to, "head", 4), 4);
    for (LONG expected : {40000, 40000, 19990, 0}) {
        EXPECT_EQ(Copy(to, Arg(from), 40000), expected);
        EXPECT_EQ(dos_->IoErr(), 0);
    }
    EXPECT_EQ(dos_->Seek(from, 0, OFFSET_CURRENT), 100000);
    EXPECT_EQ(dos_->Seek(to, 0, OFFSET_CURRENT), 4 + 99990);
    dos_->Close(to);
    dos_->Close(from);
    EXPECT_EQ(ReadHostFile("copy"), "head" + data_.substr(10));
}

TEST_F(CopyData, AFullVolumeKeepsWhatWasCopiedAndSaysSo) {
    BPTR from = dos_->Open("source", MODE_OLDFILE);
    BPTR to = dos_->Open("copy", MODE_NEWFILE);
    FailFileWrites(ERROR_DISK_FULL, 1000);
    EXPECT_EQ(Copy(to, Arg(from), 40000), 1000);
    EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL);
    EXPECT_EQ(Copy(to, Arg(from), 40000), -1);
    EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL);
    FailFileWrites(0, 0);
    dos_->Close(to);
    dos_->Close(from);
    EXPECT_EQ(ReadHostFile("copy"), data_.substr(0, 1000));
}

// What a handler cannot copy, it refuses with nothing copied.
TEST_F(CopyData, RefusesWhatItCannotCopyWithNothingCopied) {
    BPTR file = dos_->Open("source", MODE_OLDFILE);
    BPTR nil = dos_->Open("NIL:", MODE_OLDFILE);
    BPTR to = dos_->Open("copy", MODE_NEWFILE);
    struct Case {
        const char* what;
        BPTR to;
        intptr_t from;
        bool refused;  // as by a host file system that cannot copy
    } cases[] = {
        {"no source", to, 0, false},
        {"a source of another handler", to, Arg(nil), false},
        {"a destination that is no file", nil, Arg(file), false},
        {"the destination itself", to, Arg(to), false},
        {"a file system that cannot copy", to, Arg(file), true},
    };
    for (const Case& c : cases) {
        dos::RefuseCopies(c.refused);
        EXPECT_EQ(Copy(c.to, c.from, 4096), -1) << c.what;
        EXPECT_EQ(dos_->IoErr(), ERROR_ACTION_NOT_KNOWN) << c.what;
        EXPECT_EQ(dos_->Seek(file, 0, OFFSET_CURRENT), 0) << c.what;
    }
    dos::RefuseCopies(false);
    dos_->Close(to);
    dos_->Close(nil);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("copy"), "");
}

}  // namespace
