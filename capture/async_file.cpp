// AsyncFile: the double-buffered file of the spool server (see the design
// notes in async_file.h).
#include "capture/async_file.h"

#include <cstring>

#include "core/libraries.h"
#include "core/memory_pool.h"

namespace {

constexpr ULONG kDefaultBlockSize = 512;
constexpr ULONG kBufferAlignment = 16;
constexpr UQUAD kMaxAllocation = 0x7FFFFFFF;  // what AllocVec's ULONG and a LONG transfer can carry

FileHandle* HandleOf(const AsyncFile* file) {
    return static_cast<FileHandle*>(BADDR(file->handle));
}

ULONG BlockSize(BPTR handle) {
    ULONG blockSize = kDefaultBlockSize;
    BPTR lock = IDOS->DupLockFromFH(handle);
    if (!lock) return blockSize;
    auto* info = static_cast<InfoData*>(AllocateMemory(sizeof(InfoData)));
    if (info && IDOS->Info(lock, info) && info->id_BytesPerBlock > 0) {
        blockSize = static_cast<ULONG>(info->id_BytesPerBlock);
    }
    FreeMemory(info);
    IDOS->UnLock(lock);
    return blockSize;
}

void Send(AsyncFile* file, UBYTE* buffer, ULONG length) {
    file->packet.sp_Pkt.dp_Arg2 = reinterpret_cast<intptr_t>(buffer);
    file->packet.sp_Pkt.dp_Arg3 = static_cast<intptr_t>(length);
    file->pending = 1;
    IDOS->SendPkt(&file->packet.sp_Pkt, HandleOf(file)->fh_Type, &file->port);
}

// Offers Retry for a failed transfer with DOS error `code`; FALSE
// (Cancel) keeps the failure, whose code the file remembers.
bool Retried(AsyncFile* file, LONG code) {
    if (!IDOS->ErrorReport(code, REPORT_STREAM, static_cast<intptr_t>(file->handle), nullptr)) return true;
    if (!file->error) file->error = code;
    IDOS->SetIoErr(file->error);
    return false;
}

void SetPortAction(AsyncFile* file, UBYTE action) {
    // The file system's reply reads the flags under the kernel lock.
    IExec->Forbid();
    file->port.mp_Flags = action;
    IExec->Permit();
}

// Brings the packet home, offering Retry on a failure; the packet's first
// result, for a write the bytes it moved in all. A write cut short (the
// volume filled up under it) goes on with the rest, so that the failure
// that follows is offered for Retry too.
LONG WaitPacket(AsyncFile* file) {
    LONG moved = 0;
    while (file->pending) {
        // A packet already home is taken without arming the port.
        if (!IExec->GetMsg(&file->port)) {
            SetPortAction(file, PA_SIGNAL);
            IExec->WaitPort(&file->port);
            IExec->GetMsg(&file->port);
            SetPortAction(file, PA_IGNORE);
        }
        file->pending = 0;
        DosPacket* packet = &file->packet.sp_Pkt;
        auto* data = reinterpret_cast<UBYTE*>(packet->dp_Arg2);
        auto length = static_cast<LONG>(packet->dp_Arg3);
        LONG result = packet->dp_Res1;
        if (file->writing && result > 0 && result < length) {
            moved += result;
            Send(file, data + result, static_cast<ULONG>(length - result));
        } else if (result == -1 && Retried(file, packet->dp_Res2)) {
            Send(file, data, static_cast<ULONG>(length));
        } else if (result == -1) {
            return -1;
        } else {
            return file->writing ? moved + result : result;
        }
    }
    return file->packet.sp_Pkt.dp_Res1;
}

// Writes `length` bytes at once, with the same Retry and continuation as
// a packet; the bytes written.
LONG WriteNow(AsyncFile* file, const UBYTE* data, LONG length) {
    LONG written = 0;
    while (written < length) {
        LONG result = IDOS->Write(file->handle, data + written, length - written);
        if (result > 0) {
            written += result;
        } else if (!Retried(file, result < 0 ? IDOS->IoErr() : ERROR_DISK_FULL)) {
            break;
        }
    }
    return written;
}

// Waits for a packet that is out; FALSE when it moved fewer bytes than it
// was sent with.
bool PacketSucceeded(AsyncFile* file) {
    if (!file->pending) return true;
    LONG sent = static_cast<LONG>(file->packet.sp_Pkt.dp_Arg3);
    return WaitPacket(file) == sent;
}

}  // namespace

struct AsyncFile* AsyncOpen(CONST_STRPTR name, LONG mode, ULONG bufferSize) {
    BPTR handle = IDOS->Open(name, mode);
    if (!handle) return nullptr;
    // In 64 bits: a buffer near 2^31 must not wrap into a small one.
    UQUAD blockSize = BlockSize(handle);
    UQUAD size = (UQUAD(bufferSize) + blockSize - 1) / blockSize * blockSize;
    if (size == 0) size = blockSize;
    UQUAD total = sizeof(AsyncFile) + kBufferAlignment + 2 * size;
    auto* file =
        total <= kMaxAllocation ? static_cast<AsyncFile*>(IExec->AllocVec(ULONG(total), MEMF_PUBLIC)) : nullptr;
    if (!file) {
        IDOS->Close(handle);
        IDOS->SetIoErr(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    std::memset(file, 0, sizeof(AsyncFile));
    uintptr_t first = reinterpret_cast<uintptr_t>(file + 1);
    first = (first + kBufferAlignment - 1) & ~uintptr_t(kBufferAlignment - 1);
    file->buffer[0] = reinterpret_cast<UBYTE*>(first);
    file->buffer[1] = file->buffer[0] + size;
    file->handle = handle;
    file->size = ULONG(size);
    file->writing = mode != MODE_OLDFILE;

    DosPacket* packet = &file->packet.sp_Pkt;
    packet->dp_Link = &file->packet.sp_Msg;
    file->packet.sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(packet);
    packet->dp_Type = file->writing ? ACTION_WRITE : ACTION_READ;
    packet->dp_Arg1 = HandleOf(file)->fh_Arg1;
    packet->dp_Arg2 = reinterpret_cast<intptr_t>(file->buffer[0]);
    packet->dp_Arg3 = static_cast<intptr_t>(size);

    file->port.mp_Node.ln_Type = NT_MSGPORT;
    file->port.mp_Flags = PA_IGNORE;
    file->port.mp_SigBit = SIGB_SINGLE;
    file->port.mp_SigTask = IExec->FindTask(nullptr);
    IExec->NewList(&file->port.mp_MsgList);
    return file;
}

LONG AsyncRead(struct AsyncFile* file, UBYTE** chunk) {
    if (!file->pending) Send(file, file->buffer[file->current], file->size);
    LONG count = WaitPacket(file);
    if (count <= 0) return count;
    *chunk = file->buffer[file->current];
    file->current ^= 1;
    Send(file, file->buffer[file->current], file->size);
    return count;
}

LONG AsyncWrite(struct AsyncFile* file, CONST_APTR data, ULONG length) {
    if (file->fill > 0 && file->fill + length > file->size) {
        if (!PacketSucceeded(file)) return 0;
        Send(file, file->buffer[file->current], file->fill);
        file->current ^= 1;
        file->fill = 0;
    }
    if (length < file->size) {
        if (length > 0) std::memcpy(file->buffer[file->current] + file->fill, data, length);
        file->fill += length;
        return static_cast<LONG>(length);
    }
    if (!PacketSucceeded(file)) return 0;
    return WriteNow(file, static_cast<const UBYTE*>(data), static_cast<LONG>(length));
}

BOOL AsyncClose(struct AsyncFile* file) {
    bool ok = PacketSucceeded(file) && !file->error;  // after a kept failure the rest is lost
    if (ok && file->writing && file->fill > 0) {
        ok =
            WriteNow(file, file->buffer[file->current], static_cast<LONG>(file->fill)) == static_cast<LONG>(file->fill);
    }
    if (!IDOS->Close(file->handle) && ok) {
        ok = false;
        file->error = IDOS->IoErr();
    }
    bool writing = file->writing;
    LONG error = file->error;
    IExec->FreeVec(file);
    if (!writing) return TRUE;
    if (!ok) IDOS->SetIoErr(error);
    return ok;
}
