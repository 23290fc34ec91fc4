// Exec memory: single blocks, blocks that know their size, and pools that
// free what is left when they go. Every allocation passes the fault hook,
// so tests can make any of them fail.
//
// Note: the platform carves pools into puddles; here each pooled block is
// a host allocation on the pool's list, which keeps DeletePool's promise
// and lets the sanitizers see every block.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "platform/host.h"

namespace {

std::atomic<ULONG> failCount{0};
std::atomic<bool> failAll{false};

// Headers keep the caller's block 16-byte aligned.
struct alignas(16) VecHeader {
    ULONG size;
};

struct Pool {
    MinList blocks;
    ULONG requirements;
};

struct alignas(16) PoolBlock {
    MinNode link;
};

APTR HostAlloc(size_t size, ULONG requirements) {
    if (!kernel::AllocationAllowed()) return nullptr;
    return (requirements & MEMF_CLEAR) ? std::calloc(1, size) : std::malloc(size);
}

}  // namespace

void FailNextAllocations(ULONG count) {
    failCount = count;
}
void FailAllAllocations(BOOL on) {
    failAll = on != FALSE;
}

namespace kernel {

bool AllocationAllowed() {
    if (failAll) return false;
    ULONG count = failCount.load();
    while (count > 0) {
        if (failCount.compare_exchange_weak(count, count - 1)) return false;
    }
    return true;
}

}  // namespace kernel

namespace exec {

APTR AllocMem(ULONG byteSize, ULONG requirements) {
    if (byteSize == 0) return nullptr;
    return HostAlloc(byteSize, requirements);
}

void FreeMem(APTR memoryBlock, ULONG) {
    std::free(memoryBlock);
}

APTR AllocVec(ULONG byteSize, ULONG requirements) {
    if (byteSize == 0) return nullptr;
    auto* header = static_cast<VecHeader*>(HostAlloc(sizeof(VecHeader) + byteSize, requirements));
    if (!header) return nullptr;
    header->size = byteSize;
    return header + 1;
}

void FreeVec(APTR memoryBlock) {
    if (memoryBlock) std::free(static_cast<VecHeader*>(memoryBlock) - 1);
}

APTR CreatePool(ULONG requirements, ULONG puddleSize, ULONG threshSize) {
    if (threshSize > puddleSize) return nullptr;
    auto* pool = static_cast<Pool*>(HostAlloc(sizeof(Pool), MEMF_CLEAR));
    if (!pool) return nullptr;
    NewList(reinterpret_cast<List*>(&pool->blocks));
    pool->requirements = requirements;
    return pool;
}

void DeletePool(APTR poolHeader) {
    auto* pool = static_cast<Pool*>(poolHeader);
    if (!pool) return;
    while (Node* block = RemHead(reinterpret_cast<List*>(&pool->blocks))) std::free(block);
    std::free(pool);
}

APTR AllocPooled(APTR poolHeader, ULONG memSize) {
    auto* pool = static_cast<Pool*>(poolHeader);
    if (!pool || memSize == 0) return nullptr;
    auto* block = static_cast<PoolBlock*>(HostAlloc(sizeof(PoolBlock) + memSize, pool->requirements));
    if (!block) return nullptr;
    AddTail(reinterpret_cast<List*>(&pool->blocks), reinterpret_cast<Node*>(&block->link));
    return block + 1;
}

void FreePooled(APTR poolHeader, APTR memory, ULONG) {
    if (!poolHeader || !memory) return;
    auto* block = static_cast<PoolBlock*>(memory) - 1;
    Remove(reinterpret_cast<Node*>(&block->link));
    std::free(block);
}

}  // namespace exec
