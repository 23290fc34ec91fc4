// A network job's file while it arrives (port_job_file.h).
#include "host/port_job_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "machine/root.h"

namespace bridge {

bool PortJobFile::Open() {
    if (fd_ >= 0) return true;
    std::string path = host::RootPath() + "/job-XXXXXX";
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    // From here only the open descriptor keeps the data; closing it frees the space.
    if (fd_ >= 0) unlink(path.c_str());
    return fd_ >= 0;
}

bool PortJobFile::Add(const char* data, size_t size) {
    if (!Open()) return false;
    while (size > 0) {
        ssize_t n = write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write returning 0 sets no errno, yet callers report its text as the reason.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // A short write is no failure: 3000 of 4096 bytes taken leaves 1096 for the next turn.
        data += n;
        size -= static_cast<size_t>(n);
        bytes_ += static_cast<UQUAD>(n);
    }
    return true;
}

int PortJobFile::Take() {
    int fd = fd_;
    if (fd >= 0) lseek(fd, 0, SEEK_SET);
    // The caller now owns the descriptor, so Clear cannot close it and the next Open makes a new
    // file.
    fd_ = -1;
    bytes_ = 0;
    return fd;
}

void PortJobFile::Clear() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    bytes_ = 0;
}

}  // namespace bridge
