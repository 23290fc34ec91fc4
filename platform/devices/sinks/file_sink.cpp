// The file sink.
#include "devices/sinks/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

namespace sinks {

bool FileSink::Open() {
    // Private to the user, as everything under the root.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    return fd_ >= 0;
}

void FileSink::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

WriteResult FileSink::Write(const UBYTE* data, ULONG length) {
    return WriteAll(fd_, data, length, abort_);
}

}  // namespace sinks
