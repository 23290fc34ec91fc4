// The read-ahead window of packet reads.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/dos_internal.h"

namespace dos {

// Packet reads come one buffer at a time (4 KiB for a print by default),
// and a host read per packet costs more than moving the data; the handler
// therefore reads a window ahead and serves the next packets from it. The
// handle's host position always stays where the reader is, so every other
// call on the handle sees the file as without the window. The window is
// dropped by the handle's own writes; it is used only while no other hold
// shares the file, since another handle could change bytes it holds.
// Note: a host program outside the machine that overwrites bytes within the
// window is not seen until the reader has passed them.
LONG PacketRead(FileObject* file, APTR buffer, LONG length) {
    constexpr size_t aheadSize = 64 * 1024;
    if (file->kind != StreamKind::file || !file->registered || length <= 0 ||
        static_cast<size_t>(length) > aheadSize / 4 || !RegistrySoleHolder(file->key)) {
        file->aheadLength = 0;
        return RawRead(file, buffer, length);
    }
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0) return RawRead(file, buffer, length);
    if (position < file->aheadStart || position >= file->aheadStart + static_cast<off_t>(file->aheadLength)) {
        file->ahead.resize(aheadSize);
        ssize_t got;
        do {
            got = pread(file->fd, file->ahead.data(), aheadSize, position);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            file->aheadLength = 0;
            FailFromErrno();
            return -1;
        }
        file->aheadStart = position;
        file->aheadLength = static_cast<size_t>(got);
        if (got == 0) return 0;
    }
    size_t offset = static_cast<size_t>(position - file->aheadStart);
    size_t count = std::min(static_cast<size_t>(length), file->aheadLength - offset);
    memcpy(buffer, file->ahead.data() + offset, count);
    lseek(file->fd, position + static_cast<off_t>(count), SEEK_SET);
    return static_cast<LONG>(count);
}

}  // namespace dos
