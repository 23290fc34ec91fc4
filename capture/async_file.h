// AsyncFile: a file with two buffers, read and written through DOS
// packets, so that the file system moves one buffer while the caller
// works on the other.
//
// Design notes. The one packet is either out at the file system
// (pending 1) or home (pending 0).
// - writing: AsyncWrite copies small writes into the current buffer. A
//   write that would overflow it first sends the buffer as it stands
//   (after waiting for the packet, which may still be out with the other
//   buffer) and switches buffers. A write of a buffer or more waits for
//   the packet and goes to the file system directly with Write, so the
//   file's bytes keep the order of the calls.
// - reading: AsyncRead hands out the buffer the packet filled and at once
//   sends the packet to fill the other one (read-ahead).
// - AsyncClose waits for the packet, writes what the current buffer
//   holds, closes and frees.
// Every failed transfer, a packet's or a direct Write's (the last buffer
// at AsyncClose too), offers the Retry/Cancel requester; Retry repeats it,
// and a transfer cut short goes on with its rest. Once one has failed
// (Cancel), the write that waited for it returns 0 and AsyncClose FALSE,
// both with IoErr the DOS error code of that first failure (`error`).
//
// An AsyncFile belongs to the process that opened it: its port signals
// that process.
#pragma once

#include "platform/dos.h"

struct AsyncFile {
    struct StandardPacket packet;
    struct MsgPort port;
    BPTR handle;
    WORD pending;
    WORD current;
    ULONG size;
    ULONG fill;
    UBYTE* buffer[2];
    WORD writing;
    LONG error;  // the DOS error code of the first failure that was kept, or 0
};

// Opens `name` with `mode`: MODE_OLDFILE reads, any other mode writes.
// Each buffer is `bufferSize` rounded up to the volume's block size; NULL
// (file closed, IoErr ERROR_NO_FREE_STORE) when the two buffers do not fit
// in memory or in 32 bits.
struct AsyncFile* AsyncOpen(CONST_STRPTR name, LONG mode, ULONG bufferSize);

// The next chunk: its length (0 at the end, -1 on error) and in *chunk its
// address, valid until the next call.
LONG AsyncRead(struct AsyncFile* file, UBYTE** chunk);

// Appends `length` bytes; returns `length`, or 0 when the file system
// failed (IoErr its DOS error code).
LONG AsyncWrite(struct AsyncFile* file, CONST_APTR data, ULONG length);

// Finishes and closes the file; FALSE when written data was lost, with
// IoErr the DOS error code of the cause.
BOOL AsyncClose(struct AsyncFile* file);
