// The read-ahead window of packet reads.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/dos_internal.h"

namespace dos {

// Packet reads come one buffer at a time (4 KiB for a print by default),
// and a host read per packet costs more than moving the data; the handler
// therefore reads a window ahead and serves the next packets from it. Every
// other call on the handle finds the position where the reader is, as
// without the window: what uses the host offset settles it first. The
// window is dropped by the handle's own writes and read again once any
// handle has written to the file since it was read, so a file that another
// handle is still writing (a print that follows its spooling) is read ahead
// too, a window per write.
// Note: a host program outside the machine that overwrites bytes within the
// window, or cuts the file short within it, is not seen until the reader
// has passed them.

namespace {

// The window is read in large blocks, so that a file printed in 4 KiB
// chunks sends its handler one packet in 256; reads of more than 16 KiB
// gain nothing from it and go to the host at once. The window is allocated
// without being cleared: of a short file, only what is read is ever touched.
constexpr size_t aheadSize = 1024 * 1024;
constexpr size_t smallRead = 16 * 1024;

// Whether this read may use the window; *writes the file's write count,
// taken before anything of the file is read.
bool WindowApplies(FileObject* file, LONG length, ULONG* writes) {
    return file->kind == StreamKind::file && file->registered && length > 0 &&
           static_cast<size_t>(length) <= smallRead && RegistryWrites(file->key, writes);
}

// How many of the `length` bytes at `position` the window holds.
size_t HeldAt(const FileObject* file, off_t position, LONG length) {
    off_t end = file->aheadStart + static_cast<off_t>(file->aheadLength);
    if (position < file->aheadStart || position >= end) return 0;
    return std::min(static_cast<size_t>(length), static_cast<size_t>(end - position));
}

void CopyHeld(const FileObject* file, off_t position, void* buffer, size_t count) {
    if (count > 0) memcpy(buffer, file->ahead.get() + (position - file->aheadStart), count);
}

// Reads the window anew from `position`; its length, or -1 with IoErr set.
ssize_t Refill(FileObject* file, off_t position, ULONG writes) {
    if (!file->ahead) file->ahead.reset(new char[aheadSize]);
    ssize_t got;
    do {
        got = pread(file->fd, file->ahead.get(), aheadSize, position);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        file->aheadLength = 0;
        FailFromErrno();
        return -1;
    }
    file->aheadStart = position;
    file->aheadLength = static_cast<size_t>(got);
    file->aheadWrites = writes;
    return got;
}

// The handle's position: where window reads left it, else the host's.
off_t ReadPosition(FileObject* file) {
    return file->readPositionPending ? file->readPosition : lseek(file->fd, 0, SEEK_CUR);
}

// Window reads leave the host's offset behind until something else needs
// it: a seek per packet would cost more than the packet's copy.
void MoveReadPosition(FileObject* file, off_t position) {
    file->readPosition = position;
    file->readPositionPending = true;
}

}  // namespace

LONG PacketRead(FileObject* file, APTR buffer, LONG length) {
    ULONG writes = 0;
    if (!WindowApplies(file, length, &writes)) {
        file->aheadLength = 0;
        return RawRead(file, buffer, length);
    }
    off_t position = ReadPosition(file);
    if (position < 0) return RawRead(file, buffer, length);
    auto* bytes = static_cast<char*>(buffer);
    size_t done = writes == file->aheadWrites ? HeldAt(file, position, length) : 0;
    CopyHeld(file, position, bytes, done);
    // A read that runs past the window's end goes on from a new one: only
    // the file's end cuts a read short.
    while (done < static_cast<size_t>(length)) {
        off_t next = position + static_cast<off_t>(done);
        ssize_t got = Refill(file, next, writes);
        if (got < 0 && done == 0) return -1;
        if (got <= 0) break;
        size_t more = HeldAt(file, next, length - static_cast<LONG>(done));
        CopyHeld(file, next, bytes + done, more);
        done += more;
    }
    if (done > 0) MoveReadPosition(file, position + static_cast<off_t>(done));
    return static_cast<LONG>(done);
}

bool ReadFromWindow(FileObject* file, APTR buffer, LONG length, LONG* count) {
    ULONG writes = 0;
    if (!WindowApplies(file, length, &writes) || writes != file->aheadWrites) return false;
    off_t position = ReadPosition(file);
    if (position < 0 || HeldAt(file, position, length) != static_cast<size_t>(length)) return false;
    CopyHeld(file, position, buffer, static_cast<size_t>(length));
    MoveReadPosition(file, position + length);
    *count = length;
    return true;
}

void SettleReadPosition(FileObject* file) {
    if (!file->readPositionPending) return;
    file->readPositionPending = false;
    lseek(file->fd, file->readPosition, SEEK_SET);
}

}  // namespace dos
