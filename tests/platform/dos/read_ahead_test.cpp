// Small packet reads served from the handler's read-ahead window: whole
// reads across the window's end, positions after seeks, other handles'
// writes, and reads that the sender serves itself while the handler is busy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos_fixture.h"

namespace {

class ReadAhead : public DosTest {
protected:
    void TearDown() override {
        for (MsgPort* port : ports_) IExec->DeleteMsgPort(port);
        for (StandardPacket* packet : packets_) dos_->FreeDosObject(DOS_STDPKT, packet);
        DosTest::TearDown();
    }

    static std::string Pattern(size_t size) {
        std::string data(size, '\0');
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
        return data;
    }

    static FileHandle* HandleOf(BPTR file) { return static_cast<FileHandle*>(BADDR(file)); }

    // A packet read of `length` bytes, waited for.
    std::string Read(BPTR file, LONG length) {
        std::string buffer(static_cast<size_t>(length), '\0');
        LONG got = dos_->DoPkt(HandleOf(file)->fh_Type, ACTION_READ, HandleOf(file)->fh_Arg1,
                               reinterpret_cast<intptr_t>(buffer.data()), length, 0, 0);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    }

    // A packet sent with a reply port of its own.
    struct Sent {
        StandardPacket* packet;
        MsgPort* port;
        DosPacket& Packet() const { return packet->sp_Pkt; }
    };

    Sent Send(BPTR file, LONG action, intptr_t arg2, LONG arg3) {
        auto* packet = static_cast<StandardPacket*>(dos_->AllocDosObject(DOS_STDPKT, nullptr));
        MsgPort* port = IExec->CreateMsgPort();
        packets_.push_back(packet);
        ports_.push_back(port);
        packet->sp_Pkt.dp_Type = action;
        packet->sp_Pkt.dp_Arg1 = HandleOf(file)->fh_Arg1;
        packet->sp_Pkt.dp_Arg2 = arg2;
        packet->sp_Pkt.dp_Arg3 = arg3;
        dos_->SendPkt(&packet->sp_Pkt, HandleOf(file)->fh_Type, port);
        return {packet, port};
    }

    // Whether the packet's reply has come, without waiting.
    static bool Home(const Sent& sent) {
        IExec->Forbid();
        bool home = !IsListEmpty(&sent.port->mp_MsgList);
        IExec->Permit();
        return home;
    }

    static void AwaitHome(const Sent& sent) {
        IExec->WaitPort(sent.port);
        IExec->GetMsg(sent.port);
    }

    // Keeps the volume's handler busy with a read of an empty pipe on the
    // same volume until ReleaseHandler.
    void BusyHandler() {
        pipePath_ = work_ + "/pipe";
        ASSERT_EQ(mkfifo(pipePath_.c_str(), 0600), 0);
        pipe_ = dos_->Open("pipe", MODE_OLDFILE);
        ASSERT_NE(pipe_, ZERO);
        pipeRead_ = Send(pipe_, ACTION_READ, reinterpret_cast<intptr_t>(pipeByte_), 1);
    }

    void ReleaseHandler() {
        int fd = open(pipePath_.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "x", 1), 1);
        close(fd);
        AwaitHome(pipeRead_);
        EXPECT_EQ(pipeRead_.Packet().dp_Res1, 1);
        dos_->Close(pipe_);
    }

    std::vector<StandardPacket*> packets_;
    std::vector<MsgPort*> ports_;
    std::string pipePath_;
    BPTR pipe_ = ZERO;
    Sent pipeRead_{};
    char pipeByte_[1] = {};
};

// Reads of any small size, one after the other, each come whole until the
// file's end, also where they cross from one window into the next (the
// file spans a few).
TEST_F(ReadAhead, SequentialReadsComeWholeUntilTheEnd) {
    const std::string data = Pattern(2600000);
    WriteHostFile("data", data);
    for (LONG size : {4096L, 3000L, 5120L, 16384L}) {
        BPTR file = dos_->Open("data", MODE_OLDFILE);
        ASSERT_NE(file, ZERO);
        size_t position = 0;
        for (;;) {
            std::string got = Read(file, size);
            ASSERT_EQ(got, data.substr(position, static_cast<size_t>(size))) << "size " << size << " at " << position;
            position += got.size();
            if (got.empty()) break;
        }
        EXPECT_EQ(position, data.size());
        EXPECT_EQ(Read(file, size), "");  // and again at the end
        dos_->Close(file);
    }
}

// The handle's position after windowed reads is the reader's, for Seek,
// seek packets and a plain Read alike.
TEST_F(ReadAhead, SeeksAndPlainReadsAfterWindowedReads) {
    const std::string data = Pattern(300000);
    WriteHostFile("data", data);
    BPTR file = dos_->Open("data", MODE_OLDFILE);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));
    struct Case {
        bool packet;  // an ACTION_SEEK packet, else Seek
        LONG offset;
        LONG mode;
        LONG before;  // the position the seek reports
        size_t after;
    } cases[] = {
        {false, 100, OFFSET_CURRENT, 4096, 4196},        {true, 262000, OFFSET_BEGINNING, 4196 + 4096, 262000},
        {false, -10, OFFSET_END, 262000 + 4096, 299990}, {true, -5000, OFFSET_CURRENT, 299990 + 10, 295000},
        {false, 0, OFFSET_BEGINNING, 295000 + 4096, 0},
    };
    for (const Case& c : cases) {
        LONG before = c.packet ? dos_->DoPkt(HandleOf(file)->fh_Type, ACTION_SEEK, HandleOf(file)->fh_Arg1, c.offset,
                                             c.mode, 0, 0)
                               : dos_->Seek(file, c.offset, c.mode);
        EXPECT_EQ(before, c.before) << "to " << c.after;
        EXPECT_EQ(Read(file, 4096), data.substr(c.after, 4096)) << "at " << c.after;
    }
    char plain[10];
    EXPECT_EQ(dos_->Read(file, plain, sizeof plain), 10);
    EXPECT_EQ(std::string(plain, 10), data.substr(4096, 10));
    EXPECT_EQ(Read(file, 4096), data.substr(4106, 4096));
    EXPECT_EQ(dos_->FGetC(file), static_cast<UBYTE>(data[8202]));
    dos_->Close(file);
}

// A copy packet from a file read through the window starts where the
// reader is.
TEST_F(ReadAhead, ACopyStartsWhereWindowedReadsEnded) {
    const std::string data = Pattern(100000);
    WriteHostFile("data", data);
    BPTR file = dos_->Open("data", MODE_OLDFILE);
    BPTR copy = dos_->Open("copy", MODE_NEWFILE);
    ASSERT_NE(file, ZERO);
    ASSERT_NE(copy, ZERO);
    EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));
    EXPECT_EQ(Read(file, 4096), data.substr(4096, 4096));
    EXPECT_EQ(dos_->DoPkt(HandleOf(copy)->fh_Type, ACTION_COPY_DATA, HandleOf(copy)->fh_Arg1, HandleOf(file)->fh_Arg1,
                          1000, 0, 0),
              1000);
    EXPECT_EQ(Read(file, 10), data.substr(9192, 10));
    dos_->Close(copy);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("copy"), data.substr(8192, 1000));
}

// Another handle that wrote and closed between two reads: the next reads
// see its bytes, not the window's older copy of them.
TEST_F(ReadAhead, AWriteThroughAnotherHandleIsSeenByTheNextRead) {
    const std::string data = Pattern(100000);
    WriteHostFile("data", data);
    BPTR file = dos_->Open("data", MODE_OLDFILE);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));
    BPTR other = dos_->Open("data", MODE_READWRITE);
    ASSERT_NE(other, ZERO);
    EXPECT_EQ(dos_->Seek(other, 8192, OFFSET_BEGINNING), 0);
    EXPECT_EQ(dos_->Write(other, "NEW", 3), 3);
    dos_->Close(other);
    EXPECT_EQ(Read(file, 4096), data.substr(4096, 4096));
    EXPECT_EQ(Read(file, 4096), "NEW" + data.substr(8195, 4093));
    dos_->Close(file);
}

// A file that another handle is still writing, as a print follows its
// spooling: each read shows what was written before it.
TEST_F(ReadAhead, AFileStillBeingWrittenShowsEachWrite) {
    const std::string data = Pattern(30000);
    BPTR writer = dos_->Open("growing", MODE_NEWFILE);
    BPTR file = dos_->Open("growing", MODE_OLDFILE);
    ASSERT_NE(writer, ZERO);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(dos_->Write(writer, data.data(), 10000), 10000);
    EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));
    EXPECT_EQ(dos_->Write(writer, data.data() + 10000, 5000), 5000);
    EXPECT_EQ(Read(file, 8000), data.substr(4096, 8000));
    EXPECT_EQ(Read(file, 8000), data.substr(12096, 2904));
    EXPECT_EQ(Read(file, 8000), "");
    EXPECT_EQ(dos_->Write(writer, data.data() + 15000, 15000), 15000);
    dos_->Close(writer);
    EXPECT_EQ(Read(file, 16384), data.substr(15000, 15000));
    dos_->Close(file);
}

// A read of bytes already read ahead is done at once, even while the
// handler is held up by a transfer of another file and another handle
// holds the file too.
TEST_F(ReadAhead, AReadAtHandDoesNotWaitForABusyHandler) {
    const std::string data = Pattern(100000);
    WriteHostFile("data", data);
    BPTR file = dos_->Open("data", MODE_OLDFILE);
    ASSERT_NE(file, ZERO);
    EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));  // the handler reads the window
    BPTR other = dos_->Open("data", MODE_OLDFILE);
    ASSERT_NE(other, ZERO);
    BusyHandler();
    std::string buffer(4096, '\0');
    Sent read = Send(file, ACTION_READ, reinterpret_cast<intptr_t>(buffer.data()), 4096);
    EXPECT_TRUE(Home(read));
    ReleaseHandler();
    if (!Home(read)) AwaitHome(read);
    EXPECT_EQ(read.Packet().dp_Res1, 4096);
    EXPECT_EQ(read.Packet().dp_Port, HandleOf(file)->fh_Type);
    EXPECT_EQ(buffer, data.substr(4096, 4096));
    dos_->Close(other);
    dos_->Close(file);
}

// A packet of the file that the handler has not served yet keeps its
// place, whether it came through the reader's handle or another: the read
// behind it waits for it, bytes at hand or not.
TEST_F(ReadAhead, AReadNeverOvertakesAnEarlierPacketOfItsFile) {
    const std::string data = Pattern(100000);
    struct Case {
        bool otherHandle;  // the earlier packet: another handle's write, else the reader's seek
        std::string expected;
    } cases[] = {
        {false, data.substr(50000, 4096)},
        {true, "NEW" + data.substr(4099, 4093)},
    };
    for (const Case& c : cases) {
        WriteHostFile("data", data);
        BPTR file = dos_->Open("data", MODE_OLDFILE);
        BPTR other = dos_->Open("data", MODE_OLDFILE);
        ASSERT_NE(file, ZERO);
        ASSERT_NE(other, ZERO);
        EXPECT_EQ(Read(file, 4096), data.substr(0, 4096));
        EXPECT_EQ(dos_->Seek(other, 4096, OFFSET_BEGINNING), 0);
        BusyHandler();
        Sent earlier = c.otherHandle ? Send(other, ACTION_WRITE, reinterpret_cast<intptr_t>("NEW"), 3)
                                     : Send(file, ACTION_SEEK, 50000, OFFSET_BEGINNING);
        std::string buffer(4096, '\0');
        Sent read = Send(file, ACTION_READ, reinterpret_cast<intptr_t>(buffer.data()), 4096);
        EXPECT_FALSE(Home(read)) << (c.otherHandle ? "behind a write" : "behind a seek");
        ReleaseHandler();
        AwaitHome(earlier);
        AwaitHome(read);
        EXPECT_EQ(read.Packet().dp_Res1, 4096);
        EXPECT_EQ(buffer, c.expected);
        dos_->Close(other);
        dos_->Close(file);
        unlink(pipePath_.c_str());
    }
}

}  // namespace
