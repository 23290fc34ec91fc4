// The file sink.
#include "devices/sinks/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sinks {

namespace {

// Gathers small writes to a regular file in held_ and hands them to the host in larger pieces;
// Open decides by the file's type whether anything is held. Write, Flush and Close share held_,
// and its bytes go out before later ones are written directly.
constexpr size_t kHeldSize = 64 * 1024;

}  // namespace

bool FileSink::Open() {
    // Private to the user, as everything under the root.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    struct stat status;
    buffered_ = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    if (buffered_) held_.reserve(kHeldSize);
    return true;
}

ULONG FileSink::AtOnceBelow() const {
    return buffered_ ? ULONG(kHeldSize) : 0;
}

WriteResult FileSink::Close() {
    if (fd_ < 0) return {};
    // The held bytes need the descriptor, so they go out before it is closed.
    WriteResult result = Flush();
    close(fd_);
    fd_ = -1;
    return result;
}

WriteResult FileSink::Flush() {
    if (held_.empty()) return {};
    WriteResult result = WriteAll(fd_, held_.data(), static_cast<ULONG>(held_.size()), neverAborted_);
    held_.clear();
    result.written = 0;  // none of a write's own
    return result;
}

WriteResult FileSink::Write(const UBYTE* data, ULONG length) {
    if (!buffered_) return WriteAll(fd_, data, length, abort_);
    // With 60000 bytes held, a write of 6000 passes 65536, so the held bytes go first and the
    // order is kept.
    if (held_.size() + length > kHeldSize) {
        WriteResult flushed = Flush();
        if (flushed.how == WriteResult::Failed) return flushed;
    }
    if (length >= kHeldSize) return WriteAll(fd_, data, length, abort_);
    held_.insert(held_.end(), data, data + length);
    WriteResult result;
    result.written = length;
    return result;
}

}  // namespace sinks
