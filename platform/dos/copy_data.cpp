// The handler's ACTION_COPY_DATA: bytes moved from one of its files to
// another by the host kernel, page cache to page cache, without passing
// through a buffer of the sender's. Both handles are the handler's own,
// so the copy stays within its volume.
//
// Note: the platform's file systems know no such packet. A sender that
// gets ERROR_ACTION_NOT_KNOWN back (another kind of stream, a source on
// another volume, a host file system that cannot copy) has nothing
// copied by that packet and goes on with ACTION_READ and ACTION_WRITE.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "dos/dos_internal.h"
#include "dos/dos_testing.h"

namespace dos {

namespace {

std::atomic<bool> copiesRefused{false};

// The host cannot copy between these two descriptors at all.
bool CannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

// How many bytes the source still holds behind its position, at most
// `length`; -1 with IoErr set when the host cannot tell.
LONG BytesLeft(FileObject* from, LONG length) {
    struct stat info;
    off_t position = lseek(from->fd, 0, SEEK_CUR);
    if (position < 0 || fstat(from->fd, &info) != 0) {
        FailFromErrno();
        return -1;
    }
    off_t left = info.st_size > position ? info.st_size - position : 0;
    return left < length ? static_cast<LONG>(left) : length;
}

}  // namespace

LONG PacketCopy(FileObject* to, FileObject* from, LONG length, MsgPort* handler) {
    if (!from || from == to || to->kind != StreamKind::file || from->kind != StreamKind::file ||
        from->pub.fh_Type != handler || copiesRefused.load(std::memory_order_relaxed)) {
        SetIoErrCode(ERROR_ACTION_NOT_KNOWN);
        return -1;
    }
    // The handler holds the destination's mutex already. Only a handler
    // takes two, and only of its own files, so no two threads take them
    // the other way round.
    std::lock_guard<std::mutex> guard(from->ioMutex);
    SettleReadPosition(from);
    SettleReadPosition(to);
    LONG wanted = BytesLeft(from, length);
    if (wanted <= 0) return wanted;
    to->aheadLength = 0;
    LONG fault = 0;
    LONG allowed = AllowedFileBytes(wanted, &fault);
    LONG done = 0;
    LONG error = 0;
    while (done < allowed && !error) {
        ssize_t moved = copy_file_range(from->fd, nullptr, to->fd, nullptr, static_cast<size_t>(allowed - done), 0);
        if (moved > 0) {
            done += static_cast<LONG>(moved);
        } else if (moved == 0) {
            break;  // the source ended early: a program outside the machine cut it
        } else if (errno != EINTR) {
            error = done == 0 && CannotCopy(errno) ? ERROR_ACTION_NOT_KNOWN : FailFromErrno();
        }
    }
    if (done > 0) to->dirty = true;
    if (done > 0) RegistryCountWrite(to->key);
    if (!error) error = fault;
    SetIoErrCode(error);
    // As with a write, what was copied before a failure is reported with it.
    return error && done == 0 ? -1 : done;
}

void RefuseCopies(bool on) {
    copiesRefused.store(on, std::memory_order_relaxed);
}

}  // namespace dos
