// CopyFile; see copy_file.h.
//
// On one volume the volume's file system copies by itself: ACTION_COPY_DATA
// packets of 8 MiB, two of them out at a time, so that the handler finds
// the next one waiting when it replies and never waits for this task to
// wake up. Elsewhere, and on a file system that cannot copy so (it answers
// ERROR_ACTION_NOT_KNOWN), two buffers of 256 KiB go round: a finished read
// is written at once and a finished write is read into again, so that on
// two volumes one buffer is read while the other is written, and on one
// volume its file system takes reads and writes in turn, a buffer at a
// time, and the head moves seldom. A source of less than 256 KiB needs one
// buffer of its own size.
#include "printing/copy_file.h"

#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/dos.h"
#include "printing/print_engine.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kHalf = 256 * 1024;
constexpr ULONG kAlignment = 16;
constexpr LONG kCopyChunk = 8 * 1024 * 1024;
constexpr size_t kPartNameSize = 256;  // as the callers' paths

// The transfers of a copy, on the process's own port: one packet for each
// buffer, or the two copy packets.
struct Transfer {
    StandardPacket packets[2];
    FileHandle* from;
    FileHandle* to;
    CONST_STRPTR name;
    ULONG total;
    ULONG copied;
};

void Send(StandardPacket* packet, FileHandle* handle, LONG action, intptr_t what, LONG length) {
    Process* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    packet->sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&packet->sp_Pkt);
    packet->sp_Pkt.dp_Link = &packet->sp_Msg;
    packet->sp_Pkt.dp_Type = action;
    packet->sp_Pkt.dp_Arg1 = handle->fh_Arg1;
    packet->sp_Pkt.dp_Arg2 = what;
    packet->sp_Pkt.dp_Arg3 = length;
    IDOS->SendPkt(&packet->sp_Pkt, handle->fh_Type, &self->pr_MsgPort);
}

// Which of the transfer's packets came home.
int Home(Transfer* t) {
    DosPacket* home = IDOS->WaitPkt();
    return home == &t->packets[0].sp_Pkt ? 0 : 1;
}

void Progress(Transfer* t, ULONG length) {
    t->copied += length;
    ShowProgress(GetString(MSG_COPYING), t->name, t->copied, t->total);
}

void SendCopy(Transfer* t, int which) {
    Send(&t->packets[which], t->to, ACTION_COPY_DATA, t->from->fh_Arg1, kCopyChunk);
}

// The volume's own copy, two packets out; ERROR_ACTION_NOT_KNOWN when its
// file system cannot copy, and the handles then stand where the copy
// stopped.
LONG CopyWithin(Transfer* t) {
    SendCopy(t, 0);
    SendCopy(t, 1);
    int out = 2;
    bool ended = false;
    LONG error = 0;
    while (out > 0) {
        int which = Home(t);
        --out;
        const DosPacket& done = t->packets[which].sp_Pkt;
        if (done.dp_Res2 && !error) error = done.dp_Res2;
        if (done.dp_Res1 > 0) {
            Progress(t, static_cast<ULONG>(done.dp_Res1));
        } else {
            ended = true;  // the source's end, or a failure
        }
        if (error || ended) continue;
        SendCopy(t, which);
        ++out;
    }
    return error;
}

void SendRead(Transfer* t, int which, UBYTE* buffer, ULONG size) {
    Send(&t->packets[which], t->from, ACTION_READ, reinterpret_cast<intptr_t>(buffer), static_cast<LONG>(size));
}

void SendWrite(Transfer* t, int which, UBYTE* buffer, LONG length) {
    Send(&t->packets[which], t->to, ACTION_WRITE, reinterpret_cast<intptr_t>(buffer), length);
    Progress(t, static_cast<ULONG>(length));
}

// The error of a finished write, or 0.
LONG WriteResult(const DosPacket& packet) {
    if (packet.dp_Res1 == packet.dp_Arg3) return 0;
    return packet.dp_Res2 ? packet.dp_Res2 : ERROR_DISK_FULL;
}

// Buffers of `size` bytes that each go round: read, write, read, ... A file
// system serves its packets in the order sent, so the writes follow the
// reads in the source's order.
LONG CopyThrough(Transfer* t, UBYTE* buffers[], int count, ULONG size) {
    for (int which = 0; which < count; ++which) SendRead(t, which, buffers[which], size);
    int out = count;
    bool ended = false;
    LONG error = 0;
    while (out > 0) {
        int which = Home(t);
        --out;
        const DosPacket& done = t->packets[which].sp_Pkt;
        if (done.dp_Type == ACTION_READ) {
            if (done.dp_Res1 < 0 && !error) error = done.dp_Res2;
            if (done.dp_Res1 <= 0) {
                ended = true;  // the source's end, or a failure
            } else if (!error) {
                SendWrite(t, which, buffers[which], done.dp_Res1);
                ++out;
            }
        } else {
            if (LONG failed = WriteResult(done); failed && !error) error = failed;
            if (error || ended) continue;
            SendRead(t, which, buffers[which], size);
            ++out;
        }
    }
    return error;
}

bool SameVolume(BPTR from, BPTR to) {
    BPTR source = IDOS->DupLockFromFH(from);
    BPTR drawer = IDOS->ParentOfFH(to);
    bool same = source && drawer && IDOS->SameDevice(source, drawer);
    IDOS->UnLock(source);
    IDOS->UnLock(drawer);
    return same;
}

// The copy through buffers from one block; the DOS error or 0.
LONG CopyBuffered(Transfer* t) {
    bool small = t->total < kHalf;
    ULONG size = small ? (t->total ? t->total : 1) : 2 * kHalf;
    ULONG blockSize = size + kAlignment;
    auto* block = static_cast<UBYTE*>(IExec->AllocMem(blockSize, MEMF_PUBLIC));
    if (!block) return ERROR_NO_FREE_STORE;
    UBYTE* first = reinterpret_cast<UBYTE*>((reinterpret_cast<uintptr_t>(block) + kAlignment - 1) &
                                            ~static_cast<uintptr_t>(kAlignment - 1));
    UBYTE* buffers[2] = {first, first + kHalf};
    LONG error = small ? CopyThrough(t, buffers, 1, size) : CopyThrough(t, buffers, 2, kHalf);
    IExec->FreeMem(block, blockSize);
    return error;
}

// The copy of the open `from` into the open `to`; the DOS error or 0.
LONG CopyOpen(BPTR from, BPTR to, CONST_STRPTR name, ULONG total) {
    Transfer t = {};
    t.from = static_cast<FileHandle*>(BADDR(from));
    t.to = static_cast<FileHandle*>(BADDR(to));
    t.name = name;
    t.total = total;
    if (SameVolume(from, to)) {
        LONG error = CopyWithin(&t);
        if (error != ERROR_ACTION_NOT_KNOWN) return error;
    }
    return CopyBuffered(&t);
}

// The whole copy `part` takes the destination's name, replacing a file
// of that name (the user has said yes to that); 0 or the DOS error.
LONG PutInPlace(CONST_STRPTR part, CONST_STRPTR destination) {
    if (IDOS->Rename(part, destination)) return 0;
    if (IDOS->IoErr() != ERROR_OBJECT_EXISTS) return IDOS->IoErr();
    if (!IDOS->DeleteFile(destination) || !IDOS->Rename(part, destination)) return IDOS->IoErr();
    return 0;
}

// The name the copy is written under until it is whole: ".NAME.part" in
// the destination's drawer, which no spool file name matches. FALSE when
// it does not fit; the copy then goes straight to its destination.
bool PartName(CONST_STRPTR destination, char (&part)[kPartNameSize]) {
    CONST_STRPTR name = IDOS->FilePart(destination);
    size_t drawer = static_cast<size_t>(name - destination);
    size_t length = std::strlen(name);
    if (length == 0 || drawer + length + 7 >= sizeof part) return false;
    std::memcpy(part, destination, drawer);
    part[drawer] = '.';
    std::memcpy(part + drawer + 1, name, length);
    std::strcpy(part + drawer + 1 + length, ".part");
    return true;
}

}  // namespace

LONG CopyFile(CONST_STRPTR source, CONST_STRPTR destination) {
    LONG error = 0;
    BPTR from = IDOS->Open(source, MODE_OLDFILE);
    auto* info = static_cast<FileInfoBlock*>(IDOS->AllocDosObject(DOS_FIB, nullptr));
    // A copy cut short by a crash leaves no partial file under the real
    // name: it appears there whole, with its comment, by one rename.
    char part[kPartNameSize];
    CONST_STRPTR written = PartName(destination, part) ? part : destination;
    BPTR to = ZERO;
    if (!from) {
        error = IDOS->IoErr();
    } else if (!info) {
        error = ERROR_NO_FREE_STORE;
    } else if (!IDOS->ExamineFH(from, info)) {
        error = IDOS->IoErr();
    } else if (!(to = IDOS->Open(written, MODE_NEWFILE))) {
        error = IDOS->IoErr();
    } else {
        error = CopyOpen(from, to, source, static_cast<ULONG>(info->fib_Size));
        IDOS->Close(to);
        if (!error) IDOS->SetComment(written, info->fib_Comment);
        if (!error && written != destination) error = PutInPlace(written, destination);
        if (error) IDOS->DeleteFile(written);
    }
    IDOS->FreeDosObject(DOS_FIB, info);
    if (from) IDOS->Close(from);
    if (error) IDOS->SetIoErr(error);
    UpdateStatus();
    return error;
}
