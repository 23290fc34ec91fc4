/*
 * Exercises DOS file handles: open modes, plain and buffered reading and writing, seeking, error
 * codes and the selected output stream. Files are often prepared or checked on the host side, so
 * DOS is not checked only against itself. Buffered and plain calls share one handle, and the tests
 * pin down that a seek, a read or ExamineFH takes account of text still in the buffer. Output is
 * compared on the host after Close.
 */
#include <cstring>

#include "dos_fixture.h"

namespace {

class Files : public DosTest {};

TEST_F(Files, ModesCreateKeepAndEmpty) {
    EXPECT_EQ(dos_->Open("none", MODE_OLDFILE), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
    // MODE_READWRITE creates the file when it is missing and keeps its contents when it exists;
    // MODE_NEWFILE further down empties it.
    BPTR file = dos_->Open("f", MODE_READWRITE);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(dos_->Write(file, "hello", 5), 5);
    dos_->Close(file);
    file = dos_->Open("f", MODE_READWRITE);
    // Seek returns the position it left, not the new one: 0 here, although the handle now stands
    // at the end and "!" is appended.
    EXPECT_EQ(dos_->Seek(file, 0, OFFSET_END), 0);
    EXPECT_EQ(dos_->Write(file, "!", 1), 1);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("f"), "hello!");
    file = dos_->Open("f", MODE_NEWFILE);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("f"), "");
    std::filesystem::create_directory(work_ + "/dir");
    EXPECT_EQ(dos_->Open("dir", MODE_OLDFILE), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE);
}

TEST_F(Files, ReadWriteSeek) {
    WriteHostFile("f", "0123456789");
    BPTR file = dos_->Open("f", MODE_OLDFILE);
    char buffer[16] = {};
    EXPECT_EQ(dos_->Read(file, buffer, 4), 4);
    EXPECT_STREQ(buffer, "0123");
    // The handle stood at 4 and moves to 6, so only four of the 16 bytes asked for are left. The
    // read after that returns 0, which means the end and not an error.
    EXPECT_EQ(dos_->Seek(file, 2, OFFSET_CURRENT), 4);
    EXPECT_EQ(dos_->Read(file, buffer, 16), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(dos_->Read(file, buffer, 16), 0);
    EXPECT_EQ(dos_->Seek(file, -3, OFFSET_END), 10);
    EXPECT_EQ(dos_->Seek(file, 0, OFFSET_CURRENT), 7);
    // The file holds 10 bytes, so position 11 is past the end and is refused.
    EXPECT_EQ(dos_->Seek(file, 11, OFFSET_BEGINNING), -1);
    EXPECT_EQ(dos_->IoErr(), ERROR_SEEK_ERROR);
    dos_->Close(file);
}

TEST_F(Files, BufferedCharactersAndLines) {
    WriteHostFile("f", "first line\nsecond\nlast");
    BPTR file = dos_->Open("f", MODE_OLDFILE);
    EXPECT_EQ(dos_->FGetC(file), 'f');
    // With -1, UnGetC puts back the character read last, so the next FGetC returns 'f' again.
    EXPECT_TRUE(dos_->UnGetC(file, -1));
    EXPECT_EQ(dos_->FGetC(file), 'f');
    char line[64];
    ASSERT_NE(dos_->FGets(file, line, sizeof line), nullptr);
    EXPECT_STREQ(line, "irst line\n");
    // A size of 4 leaves room for three characters and the terminator; the rest of the line stays
    // for the next call.
    ASSERT_NE(dos_->FGets(file, line, 4), nullptr);
    EXPECT_STREQ(line, "sec");
    ASSERT_NE(dos_->FGets(file, line, sizeof line), nullptr);
    EXPECT_STREQ(line, "ond\n");
    ASSERT_NE(dos_->FGets(file, line, sizeof line), nullptr);
    EXPECT_STREQ(line, "last");
    // At the end FGets gives null and FGetC gives -1. IoErr of 0 tells this apart from a failed
    // read.
    EXPECT_EQ(dos_->FGets(file, line, sizeof line), nullptr);
    EXPECT_EQ(dos_->FGetC(file), -1);
    EXPECT_EQ(dos_->IoErr(), 0);
    dos_->Close(file);
}

TEST_F(Files, BufferedOutputAndFormats) {
    BPTR file = dos_->Open(".index", MODE_NEWFILE);
    EXPECT_EQ(dos_->FPuts(file, "HEADER\n"), 0);
    EXPECT_EQ(dos_->FPutC(file, 'x'), 'x');
    // "LOCKED " carries its own trailing space, so the optional word fills its place in the format
    // without changing the rest of the line.
    LONG written = dos_->FPrintf(file, "\"%s\" SIZE %ld UNIT %ld %sDAYS %ld\n", "sw000a", 512, 0, "LOCKED ", 100);
    EXPECT_EQ(written, static_cast<LONG>(strlen("\"sw000a\" SIZE 512 UNIT 0 LOCKED DAYS 100\n")));
    // A read after buffered writes sees them.
    EXPECT_EQ(dos_->Seek(file, 0, OFFSET_BEGINNING), 49);
    char buffer[8] = {};
    EXPECT_EQ(dos_->Read(file, buffer, 6), 6);
    EXPECT_STREQ(buffer, "HEADER");
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile(".index"), "HEADER\nx\"sw000a\" SIZE 512 UNIT 0 LOCKED DAYS 100\n");
}

TEST_F(Files, ExamineFHSeesBufferedSize) {
    BPTR file = dos_->Open("f", MODE_NEWFILE);
    dos_->FPuts(file, "abc");
    FileInfoBlock fib;
    // The file is still open and "abc" was written through the buffer, yet the size must already
    // include it.
    ASSERT_TRUE(dos_->ExamineFH(file, &fib));
    EXPECT_EQ(fib.fib_Size, 3);
    EXPECT_STREQ(fib.fib_FileName, "f");
    dos_->Close(file);
}

TEST_F(Files, HostErrorsBecomeDosCodes) {
    std::filesystem::create_directory(work_ + "/ro");
    WriteHostFile("ro/file", "x");
    std::filesystem::create_directory(work_ + "/full");
    WriteHostFile("full/x", "x");
    EXPECT_FALSE(dos_->DeleteFile("full"));
    EXPECT_EQ(dos_->IoErr(), ERROR_DIRECTORY_NOT_EMPTY);
    BPTR dir = dos_->CreateDir("full");
    EXPECT_EQ(dir, ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_EXISTS);
    // The superuser is not held back by permission bits, so the write-protection check makes sense
    // only for other users.
    if (geteuid() != 0) {
        std::filesystem::permissions(work_ + "/ro",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(dos_->Open("ro/new", MODE_NEWFILE), ZERO);
        EXPECT_EQ(dos_->IoErr(), ERROR_WRITE_PROTECTED);
        // Write permission is given back so that the directory's contents can be removed again.
        std::filesystem::permissions(work_ + "/ro", std::filesystem::perms::owner_all);
    }
    // The work drawer has no "file" of its own, only ro/file, so the missing parent is what gets
    // reported, even when creating.
    EXPECT_EQ(dos_->Open("file/below", MODE_NEWFILE), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Files, StandardStreamsAndSelect) {
    BPTR file = dos_->Open("out", MODE_NEWFILE);
    BPTR old = dos_->SelectOutput(file);
    EXPECT_EQ(dos_->Output(), file);
    dos_->PutStr("put ");
    dos_->Printf("%ld-%s\n", 42, "x");
    // The earlier output is put back before the close, so the process is not left with a closed
    // handle as its output.
    EXPECT_EQ(dos_->SelectOutput(old), file);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("out"), "put 42-x\n");
}

}  // namespace
