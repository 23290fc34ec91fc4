// The full-disk fault hook: file writes fail with the given code once the
// given number of bytes went to files, through Write, through packets and
// through buffered output handed on at Close.
#include <string>

#include "dos_fixture.h"

namespace {

class WriteFaults : public DosTest {
protected:
    enum class Way { write, packet };

    // One write of `length` bytes; `code` gets IoErr, or dp_Res2 of the packet.
    LONG WriteBy(Way way, BPTR file, LONG length, LONG* code) {
        std::string data(static_cast<size_t>(length), 'd');
        if (way == Way::write) {
            dos_->SetIoErr(0);
            LONG result = dos_->Write(file, data.data(), length);
            *code = dos_->IoErr();
            return result;
        }
        auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
        auto* handle = static_cast<FileHandle*>(BADDR(file));
        auto* packet = static_cast<StandardPacket*>(dos_->AllocDosObject(DOS_STDPKT, nullptr));
        packet->sp_Pkt.dp_Type = ACTION_WRITE;
        packet->sp_Pkt.dp_Arg1 = handle->fh_Arg1;
        packet->sp_Pkt.dp_Arg2 = reinterpret_cast<intptr_t>(data.data());
        packet->sp_Pkt.dp_Arg3 = length;
        dos_->SendPkt(&packet->sp_Pkt, handle->fh_Type, &self->pr_MsgPort);
        EXPECT_EQ(dos_->WaitPkt(), &packet->sp_Pkt);
        LONG result = packet->sp_Pkt.dp_Res1;
        *code = packet->sp_Pkt.dp_Res2;
        dos_->FreeDosObject(DOS_STDPKT, packet);
        return result;
    }
};

TEST_F(WriteFaults, WritesFailOnceTheLimitIsReached) {
    struct Step {
        LONG length;
        LONG result;
        LONG code;
    } steps[] = {
        {6, 6, 0},                 // within the limit
        {6, 4, ERROR_DISK_FULL},   // crosses it: what fits is written
        {1, -1, ERROR_DISK_FULL},  // past it: nothing more
    };
    for (Way way : {Way::write, Way::packet}) {
        SCOPED_TRACE(way == Way::write ? "Write" : "ACTION_WRITE");
        BPTR file = dos_->Open("full", MODE_NEWFILE);
        ASSERT_NE(file, ZERO);
        FailFileWrites(ERROR_DISK_FULL, 10);
        for (const Step& step : steps) {
            LONG code = -1;
            EXPECT_EQ(WriteBy(way, file, step.length, &code), step.result) << step.length;
            EXPECT_EQ(code, step.code) << step.length;
        }
        FailFileWrites(0, 0);
        LONG code = -1;
        EXPECT_EQ(WriteBy(way, file, 3, &code), 3);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(dos_->Close(file));
        EXPECT_EQ(ReadHostFile("full"), std::string(13, 'd'));
    }
}

TEST_F(WriteFaults, CloseFailsWhenBufferedOutputDoesNotFit) {
    BPTR file = dos_->Open("buffered", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    FailFileWrites(ERROR_DISK_FULL, 8);
    EXPECT_EQ(dos_->FPuts(file, "twenty bytes of text"), 0);  // still in the buffer
    EXPECT_EQ(ReadHostFile("buffered"), "");
    EXPECT_FALSE(dos_->Close(file));
    EXPECT_EQ(dos_->IoErr(), ERROR_DISK_FULL);
    EXPECT_EQ(ReadHostFile("buffered"), "twenty b");
}

TEST_F(WriteFaults, TheNullDeviceIsNoFile) {
    FailFileWrites(ERROR_DISK_FULL, 0);
    BPTR nil = dos_->Open("NIL:", MODE_NEWFILE);
    ASSERT_NE(nil, ZERO);
    EXPECT_EQ(dos_->Write(nil, "gone", 4), 4);
    dos_->Close(nil);
}

}  // namespace
