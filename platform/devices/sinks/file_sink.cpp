// The file sink.
#include "devices/sinks/file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sinks {

namespace {

constexpr size_t kHeldSize = 64 * 1024;

}  // namespace

bool FileSink::Open() {
    // Private to the user, as everything under the root.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    struct stat status;
    buffered_ = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    if (buffered_) held_.reserve(kHeldSize);
    flushFailed_ = false;
    return true;
}

ULONG FileSink::AtOnceBelow() const {
    return buffered_ ? ULONG(kHeldSize) : 0;
}

void FileSink::Close() {
    if (fd_ < 0) return;
    WriteHeld();
    close(fd_);
    fd_ = -1;
}

bool FileSink::WriteHeld() {
    if (held_.empty()) return true;
    WriteResult result = WriteAll(fd_, held_.data(), static_cast<ULONG>(held_.size()), neverAborted_);
    held_.clear();
    return result.how == WriteResult::Done;
}

void FileSink::Flush() {
    if (!WriteHeld()) flushFailed_ = true;
}

WriteResult FileSink::Write(const UBYTE* data, ULONG length) {
    if (!buffered_) return WriteAll(fd_, data, length, abort_);
    WriteResult result;
    if (flushFailed_ || (held_.size() + length > kHeldSize && !WriteHeld())) {
        flushFailed_ = false;
        result.how = WriteResult::Failed;
        return result;
    }
    if (length >= kHeldSize) return WriteAll(fd_, data, length, abort_);
    held_.insert(held_.end(), data, data + length);
    result.written = length;
    return result;
}

}  // namespace sinks
