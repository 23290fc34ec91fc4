// The memory pool behind its semaphore.
//
// Each block carries a hidden prefix that records its total size, so
// FreeMemory needs only the address. The prefix is padded to the host's
// largest alignment: a 4-byte prefix would leave every block at 4 mod 8,
// and the pointers inside Job records and messages would sit misaligned.
#include "core/memory_pool.h"

#include <cstddef>

namespace {

struct alignas(alignof(std::max_align_t)) BlockPrefix {
    ULONG totalSize;  // the caller's size plus the prefix
};

constexpr ULONG kPuddleSize = 1024;
constexpr ULONG kThreshold = 1024;

// Made and deleted by the main task, at the start and at the end, while
// no other task of the program runs; used by every task of the program
// under poolSemaphore.
APTR memoryPool = nullptr;
SignalSemaphore poolSemaphore;

}  // namespace

BOOL CreateMemoryPool() {
    IExec->InitSemaphore(&poolSemaphore);
    memoryPool = IExec->CreatePool(MEMF_PUBLIC | MEMF_CLEAR, kPuddleSize, kThreshold);
    return memoryPool != nullptr;
}

APTR AllocateMemory(ULONG size) {
    if (!memoryPool || size > ~ULONG(0) - sizeof(BlockPrefix)) return nullptr;
    ULONG totalSize = size + sizeof(BlockPrefix);
    IExec->ObtainSemaphore(&poolSemaphore);
    auto* prefix = static_cast<BlockPrefix*>(IExec->AllocPooled(memoryPool, totalSize));
    IExec->ReleaseSemaphore(&poolSemaphore);
    if (!prefix) return nullptr;
    prefix->totalSize = totalSize;
    return prefix + 1;
}

void FreeMemory(APTR address) {
    if (!address || !memoryPool) return;
    BlockPrefix* prefix = static_cast<BlockPrefix*>(address) - 1;
    IExec->ObtainSemaphore(&poolSemaphore);
    IExec->FreePooled(memoryPool, prefix, prefix->totalSize);
    IExec->ReleaseSemaphore(&poolSemaphore);
}

void DeleteMemoryPool() {
    if (!memoryPool) return;
    IExec->DeletePool(memoryPool);
    memoryPool = nullptr;
}
