/*
 * Sends packets by hand to the message port behind an open file and checks the replies, the
 * results and the bytes that reach the host. A test fills in type and arguments, sends the packet
 * with SendPkt and takes the reply from the process's own port or from one it made; DoPkt does the
 * sending and waiting in a single call. A packet and its buffer belong to the handler until the
 * reply is back, and only then may they be refilled or freed. Other tests cover the error texts
 * and what is reported when an allocation fails.
 */
#include <cstring>

#include "dos/dos_testing.h"
#include "dos_fixture.h"

namespace {

class Packets : public DosTest {
protected:
    // AllocDosObject links the message and packet halves, which SendPkt relies on. The caller
    // gives the packet back with FreeDosObject.
    StandardPacket* NewPacket() { return static_cast<StandardPacket*>(dos_->AllocDosObject(DOS_STDPKT, nullptr)); }
    // Fills in the arguments that ACTION_READ and ACTION_WRITE share: the handler's key for the
    // file, the buffer's address and the length. The bytes are not copied here, so the buffer must
    // live until the reply.
    void Prepare(StandardPacket* packet, LONG action, BPTR file, const void* buffer, LONG length) {
        auto* handle = static_cast<FileHandle*>(BADDR(file));
        packet->sp_Pkt.dp_Type = action;
        packet->sp_Pkt.dp_Arg1 = handle->fh_Arg1;
        packet->sp_Pkt.dp_Arg2 = reinterpret_cast<intptr_t>(buffer);
        packet->sp_Pkt.dp_Arg3 = length;
    }
    MsgPort* Handler(BPTR file) { return static_cast<FileHandle*>(BADDR(file))->fh_Type; }
};

TEST_F(Packets, WriteAndReadThroughTheHandler) {
    // A Process begins with its Task, so the pointer from FindTask can be read as either.
    auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    BPTR file = dos_->Open("data", MODE_NEWFILE);
    ASSERT_NE(Handler(file), nullptr);
    StandardPacket* packet = NewPacket();
    Prepare(packet, ACTION_WRITE, file, "packet data", 11);
    // The reply goes to pr_MsgPort because that is where WaitPkt looks.
    dos_->SendPkt(&packet->sp_Pkt, Handler(file), &self->pr_MsgPort);
    EXPECT_EQ(dos_->WaitPkt(), &packet->sp_Pkt);
    EXPECT_EQ(packet->sp_Pkt.dp_Res1, 11);
    EXPECT_EQ(packet->sp_Pkt.dp_Port, Handler(file));
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("data"), "packet data");

    file = dos_->Open("data", MODE_OLDFILE);
    char buffer[8] = {};
    // The 11 bytes written above come back through an 8-byte buffer as 8, then 3, then 0 at the
    // end of the file.
    LONG results[] = {8, 3, 0};
    for (LONG expected : results) {
        Prepare(packet, ACTION_READ, file, buffer, sizeof buffer);
        dos_->SendPkt(&packet->sp_Pkt, Handler(file), &self->pr_MsgPort);
        // Takes the reply off the port before the next round fills the same packet again.
        dos_->WaitPkt();
        EXPECT_EQ(packet->sp_Pkt.dp_Res1, expected);
    }
    // The first read left "packet d" in the buffer and the second wrote "ata" over its start; the
    // last read put nothing there.
    EXPECT_EQ(std::string(buffer, 3), "ata");
    dos_->Close(file);
    dos_->FreeDosObject(DOS_STDPKT, packet);
}

// While the handler holds the packet, the sender goes on with its work.
TEST_F(Packets, APacketInFlightOverlapsWithTheSender) {
    BPTR file = dos_->Open("slow", MODE_NEWFILE);
    // With a port of its own the test can poll through GetMsg, where WaitPkt would block.
    MsgPort* reply = IExec->CreateMsgPort();
    StandardPacket* packet = NewPacket();
    std::string data(65536, 'x');
    // Set before the packet is sent, or the reply could be back before the first poll.
    dos::HoldPackets(true);
    Prepare(packet, ACTION_WRITE, file, data.data(), static_cast<LONG>(data.size()));
    dos_->SendPkt(&packet->sp_Pkt, Handler(file), reply);
    int workDone = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(IExec->GetMsg(reply), nullptr);  // still out
        ++workDone;
    }
    EXPECT_EQ(workDone, 100);
    EXPECT_EQ(ReadHostFile("slow").size(), 0u);
    // Has to come before WaitPort, which would otherwise wait for a reply that is being held back.
    dos::HoldPackets(false);
    IExec->WaitPort(reply);
    // GetMsg gives the message half of the packet, where WaitPkt gives the packet half.
    EXPECT_EQ(IExec->GetMsg(reply), &packet->sp_Msg);
    EXPECT_EQ(packet->sp_Pkt.dp_Res1, 65536);
    EXPECT_EQ(ReadHostFile("slow").size(), 65536u);
    dos_->Close(file);
    dos_->FreeDosObject(DOS_STDPKT, packet);
    IExec->DeleteMsgPort(reply);
}

// Small packet reads come from a window read ahead; the handle's position,
// its own writes, another handle's writes and growth from outside all
// show exactly as without it.
TEST_F(Packets, ReadAheadKeepsTheHandleAndOtherHandlesExact) {
    std::string data;
    // The letters repeat every 26 bytes, so a read from a slightly wrong position shows: byte 4096
    // is 'a' + 4096 % 26, an 'o'.
    for (int i = 0; i < 30000; ++i) data += static_cast<char>('a' + i % 26);
    WriteHostFile("window", data);
    BPTR file = dos_->Open("window", MODE_READWRITE);
    auto* handle = static_cast<FileHandle*>(BADDR(file));
    // Reads at the handle's position by packet and cuts the string to the count received. End of
    // file and a failure (-1) both give an empty string.
    auto read = [&](LONG length) {
        std::string buffer(static_cast<size_t>(length), '\0');
        LONG got = dos_->DoPkt(handle->fh_Type, ACTION_READ, handle->fh_Arg1, reinterpret_cast<intptr_t>(buffer.data()),
                               length, 0, 0);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    };
    EXPECT_EQ(read(4096), data.substr(0, 4096));
    EXPECT_EQ(dos_->Seek(file, 0, OFFSET_CURRENT), 4096);  // the host position is the reader's

    // Its own write over bytes the window holds.
    EXPECT_EQ(dos_->Write(file, "OWN", 3), 3);
    // Seek returns the position before the move: 4096 plus the 3 bytes written.
    EXPECT_EQ(dos_->Seek(file, 4096, OFFSET_BEGINNING), 4099);
    EXPECT_EQ(read(5), "OWN" + data.substr(4099, 2));

    // Another handle's write, a little further on.
    BPTR other = dos_->Open("window", MODE_READWRITE);
    ASSERT_NE(other, ZERO);
    // The other handle has a position of its own, still 0, whatever the first has read.
    EXPECT_EQ(dos_->Seek(other, 4200, OFFSET_BEGINNING), 0);
    EXPECT_EQ(dos_->Write(other, "OTHER", 5), 5);
    // The first handle stands at 4101. Its 200 bytes are the 99 up to 4199, the 5 just written at
    // 4200 to 4204, and 96 more from 4205, which leaves it at 4301.
    EXPECT_EQ(read(200), data.substr(4101, 99) + "OTHER" + data.substr(4205, 96));
    dos_->Close(other);

    // Growth written from outside after the end was read.
    EXPECT_EQ(dos_->Seek(file, 0, OFFSET_END), 4301);
    EXPECT_EQ(read(4096), "");
    WriteHostFile("window", ReadHostFile("window") + "more");  // the same host file, rewritten in place
    // The position stayed at 30000, the old end, so exactly the four added bytes follow.
    EXPECT_EQ(read(4096), "more");
    dos_->Close(file);
}

TEST_F(Packets, DoPktAndErrors) {
    WriteHostFile("f", "0123456789");
    BPTR file = dos_->Open("f", MODE_OLDFILE);
    auto* handle = static_cast<FileHandle*>(BADDR(file));
    // The result is the old position, 0, and not the new one. The file then stands at 4, which the
    // next read confirms.
    EXPECT_EQ(dos_->DoPkt(handle->fh_Type, ACTION_SEEK, handle->fh_Arg1, 4, OFFSET_BEGINNING, 0, 0), 0);
    char buffer[4];
    EXPECT_EQ(dos_->DoPkt(handle->fh_Type, ACTION_READ, handle->fh_Arg1, reinterpret_cast<intptr_t>(buffer), 4, 0, 0),
              4);
    EXPECT_EQ(std::string(buffer, 4), "4567");
    // With 0 as the key no file is named. The failure is -1, since 0 would mean the end of the
    // file.
    EXPECT_EQ(dos_->DoPkt(handle->fh_Type, ACTION_READ, 0, reinterpret_cast<intptr_t>(buffer), 4, 0, 0), -1);
    EXPECT_EQ(dos_->IoErr(), ERROR_OBJECT_WRONG_TYPE);
    EXPECT_EQ(dos_->DoPkt(handle->fh_Type, 12345, handle->fh_Arg1, 0, 0, 0, 0), DOSFALSE);
    EXPECT_EQ(dos_->IoErr(), ERROR_ACTION_NOT_KNOWN);
    dos_->Close(file);
}

TEST_F(Packets, FaultTexts) {
    char buffer[80];
    // A null header and an empty one both give the bare text without ": ", and a code that has no
    // text is shown by its number.
    struct Case {
        LONG code;
        const char* header;
        const char* text;
    } cases[] = {
        {ERROR_OBJECT_NOT_FOUND, "Cannot access SPOOLDRAWER", "Cannot access SPOOLDRAWER: object not found"},
        {ERROR_REQUIRED_ARG_MISSING, nullptr, "required argument missing"},
        {ERROR_BAD_TEMPLATE, "X", "X: bad template"},
        {ERROR_NO_FREE_STORE, "", "not enough memory available"},
        {ERROR_NO_MORE_ENTRIES, "Y", "Y: no more entries in directory"},
        {9999, "Z", "Z: Error 9999"},
    };
    for (const Case& c : cases) {
        LONG length = dos_->Fault(c.code, c.header, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(length, static_cast<LONG>(strlen(c.text)));
    }
    EXPECT_EQ(dos_->Fault(0, "H", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Ten bytes hold nine characters and the closing zero, so the text is cut to "Header: o" and
    // the length returned is that of the cut text.
    EXPECT_EQ(dos_->Fault(ERROR_OBJECT_IN_USE, "Header", buffer, 10), 9);
    EXPECT_STREQ(buffer, "Header: o");

    BPTR out = dos_->Open("fault", MODE_NEWFILE);
    BPTR old = dos_->SelectOutput(out);
    EXPECT_TRUE(dos_->PrintFault(ERROR_TOO_MANY_ARGS, "Error parsing parameters"));
    // The former output goes back before the file is closed, so that no closed handle stays
    // selected.
    dos_->SelectOutput(old);
    dos_->Close(out);
    EXPECT_EQ(ReadHostFile("fault"), "Error parsing parameters: wrong number of arguments\n");
    // SetIoErr returns the code it replaces. This shows that PrintFault stored its own code and
    // that SelectOutput and Close left it alone.
    EXPECT_EQ(dos_->SetIoErr(5), ERROR_TOO_MANY_ARGS);
    EXPECT_EQ(dos_->IoErr(), 5);
}

}  // namespace

namespace {

// A file's own embedded reply port that signals only while its owner waits
// for it, as a double-buffered file layer keeps one.
TEST_F(Packets, EmbeddedPortIgnoredUntilWaitedFor) {
    BPTR file = dos_->Open("async", MODE_NEWFILE);
    // No CreateMsgPort here, so each field the exec calls use is set by hand, and the port must
    // outlive the packet's reply.
    MsgPort port{};
    port.mp_Node.ln_Type = NT_MSGPORT;
    port.mp_Flags = PA_IGNORE;
    port.mp_SigBit = SIGB_SINGLE;
    port.mp_SigTask = IExec->FindTask(nullptr);
    // A zeroed list is not a valid empty one; it has to be set up before a reply can be linked
    // into it.
    IExec->NewList(&port.mp_MsgList);
    // Clears a signal left over from earlier use of this shared bit, which could wake a later wait
    // too soon.
    IExec->SetSignal(0, SIGF_SINGLE);
    StandardPacket* packet = static_cast<StandardPacket*>(dos_->AllocDosObject(DOS_STDPKT, nullptr));
    auto* handle = static_cast<FileHandle*>(BADDR(file));
    packet->sp_Pkt.dp_Type = ACTION_WRITE;
    packet->sp_Pkt.dp_Arg1 = handle->fh_Arg1;
    packet->sp_Pkt.dp_Arg2 = reinterpret_cast<intptr_t>("chunk");
    packet->sp_Pkt.dp_Arg3 = 5;
    dos_->SendPkt(&packet->sp_Pkt, handle->fh_Type, &port);
    // Signal on, WaitPort, take the reply off, ignore again. The handler may
    // reply at any moment, so the port's flags change only under Forbid.
    IExec->Forbid();
    port.mp_Flags = PA_SIGNAL;
    IExec->Permit();
    // The reply may have arrived while the port ignored it, and then no signal comes. WaitPort
    // looks at the list before it waits, so it returns in that case too.
    IExec->WaitPort(&port);
    IExec->Forbid();
    // Unlinks the reply directly instead of calling GetMsg. The Forbid keeps the list from
    // changing meanwhile.
    IExec->Remove(&packet->sp_Msg.mn_Node);
    port.mp_Flags = PA_IGNORE;
    IExec->Permit();
    EXPECT_EQ(packet->sp_Pkt.dp_Res1, 5);
    EXPECT_TRUE(IsListEmpty(&port.mp_MsgList));
    dos_->FreeDosObject(DOS_STDPKT, packet);
    dos_->Close(file);
    EXPECT_EQ(ReadHostFile("async"), "chunk");
}

TEST_F(Packets, AllocationFailuresAreReported) {
    FailNextAllocations(1);
    EXPECT_EQ(dos_->AllocDosObject(DOS_RDARGS, nullptr), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_NO_FREE_STORE);
    FailNextAllocations(1);
    EXPECT_EQ(dos_->Open("x", MODE_NEWFILE), ZERO);
    EXPECT_EQ(dos_->IoErr(), ERROR_NO_FREE_STORE);
    // The failed Open must not leave an empty file behind on the host.
    EXPECT_FALSE(HostExists("x"));
    intptr_t array[1] = {};
    RDArgs* args = static_cast<RDArgs*>(dos_->AllocDosObject(DOS_RDARGS, nullptr));
    char line[] = "x\n";
    // Makes ReadArgs parse this line instead of reading the input: 2 characters, the 'x' and the
    // newline, starting at 0.
    args->RDA_Source = {line, 2, 0};
    args->RDA_Flags = RDAF_NOPROMPT;
    FailNextAllocations(1);
    EXPECT_EQ(dos_->ReadArgs("A", array, args), nullptr);
    EXPECT_EQ(dos_->IoErr(), ERROR_NO_FREE_STORE);
    // Switches the failures off, so that the same array and RDArgs can be tried once more.
    FailNextAllocations(0);
    EXPECT_NE(dos_->ReadArgs("A", array, args), nullptr) << dos_->IoErr();
    dos_->FreeDosObject(DOS_RDARGS, args);
}

}  // namespace
