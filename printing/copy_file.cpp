// CopyFile; see copy_file.h.
//
// On one volume a single buffer of 64 KiB is read and written strictly in
// turn, so that the head moves seldom. On two volumes two 32 KiB buffers
// alternate: while one is written the next read fills the other, and both
// packets come home before the next pair goes out. A source of less than
// 32 KiB needs one buffer of its own size.
#include "printing/copy_file.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/dos.h"
#include "printing/print_engine.h"
#include "ui/requesters.h"

namespace {

constexpr ULONG kHalf = 32768;
constexpr ULONG kAlignment = 16;

// The two transfers of a copy, on the process's own port.
struct Transfer {
    StandardPacket read;
    StandardPacket write;
    FileHandle* from;
    FileHandle* to;
    CONST_STRPTR name;
    ULONG total;
    ULONG copied;
};

void Send(StandardPacket* packet, FileHandle* handle, LONG action, UBYTE* buffer, ULONG length) {
    Process* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    packet->sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&packet->sp_Pkt);
    packet->sp_Pkt.dp_Link = &packet->sp_Msg;
    packet->sp_Pkt.dp_Type = action;
    packet->sp_Pkt.dp_Arg1 = handle->fh_Arg1;
    packet->sp_Pkt.dp_Arg2 = reinterpret_cast<intptr_t>(buffer);
    packet->sp_Pkt.dp_Arg3 = static_cast<intptr_t>(length);
    IDOS->SendPkt(&packet->sp_Pkt, handle->fh_Type, &self->pr_MsgPort);
}

void SendWrite(Transfer* t, UBYTE* buffer, ULONG length) {
    Send(&t->write, t->to, ACTION_WRITE, buffer, length);
    t->copied += length;
    ShowProgress(GetString(MSG_COPYING), t->name, t->copied, t->total);
}

// The error of a finished read (its count in `count`), or 0.
LONG ReadResult(const StandardPacket* packet, LONG* count) {
    *count = packet->sp_Pkt.dp_Res1;
    return *count < 0 ? packet->sp_Pkt.dp_Res2 : 0;
}

LONG WriteResult(const StandardPacket* packet) {
    if (packet->sp_Pkt.dp_Res1 == packet->sp_Pkt.dp_Arg3) return 0;
    return packet->sp_Pkt.dp_Res2 ? packet->sp_Pkt.dp_Res2 : ERROR_DISK_FULL;
}

// One buffer, read and written in turn.
LONG CopyInTurn(Transfer* t, UBYTE* buffer, ULONG size) {
    for (;;) {
        Send(&t->read, t->from, ACTION_READ, buffer, size);
        IDOS->WaitPkt();
        LONG count = 0;
        if (LONG error = ReadResult(&t->read, &count)) return error;
        if (count == 0) return 0;
        SendWrite(t, buffer, static_cast<ULONG>(count));
        IDOS->WaitPkt();
        if (LONG error = WriteResult(&t->write)) return error;
    }
}

// Two buffers, each write overlapping the next read.
LONG CopyOverlapped(Transfer* t, UBYTE* first, UBYTE* second) {
    UBYTE* buffers[2] = {first, second};
    int filled = 0;
    Send(&t->read, t->from, ACTION_READ, buffers[filled], kHalf);
    IDOS->WaitPkt();
    for (;;) {
        LONG count = 0;
        if (LONG error = ReadResult(&t->read, &count)) return error;
        if (count == 0) return 0;
        SendWrite(t, buffers[filled], static_cast<ULONG>(count));
        Send(&t->read, t->from, ACTION_READ, buffers[1 - filled], kHalf);
        IDOS->WaitPkt();
        IDOS->WaitPkt();
        if (LONG error = WriteResult(&t->write)) return error;
        filled = 1 - filled;
    }
}

bool SameVolume(BPTR from, BPTR to) {
    BPTR source = IDOS->DupLockFromFH(from);
    BPTR drawer = IDOS->ParentOfFH(to);
    bool same = source && drawer && IDOS->SameDevice(source, drawer);
    IDOS->UnLock(source);
    IDOS->UnLock(drawer);
    return same;
}

// The copy of the open `from` into the open `to`, with buffers from one
// block; the DOS error or 0.
LONG CopyOpen(BPTR from, BPTR to, CONST_STRPTR name, ULONG total) {
    bool small = total < kHalf;
    ULONG size = small ? (total ? total : 1) : 2 * kHalf;
    ULONG blockSize = size + kAlignment;
    auto* block = static_cast<UBYTE*>(IExec->AllocMem(blockSize, MEMF_PUBLIC));
    if (!block) return ERROR_NO_FREE_STORE;
    UBYTE* first = reinterpret_cast<UBYTE*>((reinterpret_cast<uintptr_t>(block) + kAlignment - 1) &
                                            ~static_cast<uintptr_t>(kAlignment - 1));
    Transfer t = {};
    t.from = static_cast<FileHandle*>(BADDR(from));
    t.to = static_cast<FileHandle*>(BADDR(to));
    t.name = name;
    t.total = total;
    LONG error = small || SameVolume(from, to) ? CopyInTurn(&t, first, size) : CopyOverlapped(&t, first, first + kHalf);
    IExec->FreeMem(block, blockSize);
    return error;
}

}  // namespace

LONG CopyFile(CONST_STRPTR source, CONST_STRPTR destination) {
    LONG error = 0;
    BPTR from = IDOS->Open(source, MODE_OLDFILE);
    auto* info = static_cast<FileInfoBlock*>(IDOS->AllocDosObject(DOS_FIB, nullptr));
    BPTR to = ZERO;
    if (!from) {
        error = IDOS->IoErr();
    } else if (!info) {
        error = ERROR_NO_FREE_STORE;
    } else if (!IDOS->ExamineFH(from, info)) {
        error = IDOS->IoErr();
    } else if (!(to = IDOS->Open(destination, MODE_NEWFILE))) {
        error = IDOS->IoErr();
    } else {
        error = CopyOpen(from, to, source, static_cast<ULONG>(info->fib_Size));
        IDOS->Close(to);
        if (error) {
            IDOS->DeleteFile(destination);
        } else {
            IDOS->SetComment(destination, info->fib_Comment);
        }
    }
    IDOS->FreeDosObject(DOS_FIB, info);
    if (from) IDOS->Close(from);
    if (error) IDOS->SetIoErr(error);
    UpdateStatus();
    return error;
}
