// The fault hook for a full disk: FailFileWrites lets a given number of
// further bytes reach files and makes every write after them fail with the
// given code, as a volume that fills up would. Every write to a file passes
// RawWrite, so Write, the handlers' ACTION_WRITE and buffered output that
// Flush or Close hands on all meet it.
#include <atomic>
#include <mutex>

#include "dos/dos_internal.h"
#include "platform/host.h"

namespace dos {

namespace {

// Read without the mutex first, so that a write costs nothing while no
// fault is set.
std::atomic<bool> armed{false};
std::mutex faultMutex;
LONG faultCode = 0;
ULONG bytesLeft = 0;

}  // namespace

LONG AllowedFileBytes(LONG length, LONG* code) {
    if (!armed.load(std::memory_order_acquire)) return length;
    std::lock_guard<std::mutex> guard(faultMutex);
    if (faultCode == 0) return length;
    ULONG allowed = static_cast<ULONG>(length) <= bytesLeft ? static_cast<ULONG>(length) : bytesLeft;
    bytesLeft -= allowed;
    if (allowed < static_cast<ULONG>(length)) *code = faultCode;
    return static_cast<LONG>(allowed);
}

}  // namespace dos

void FailFileWrites(LONG code, ULONG bytes) {
    std::lock_guard<std::mutex> guard(dos::faultMutex);
    dos::faultCode = code;
    dos::bytesLeft = bytes;
    dos::armed.store(code != 0, std::memory_order_release);
}
