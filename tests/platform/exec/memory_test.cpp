// Exec memory: cleared blocks, vectors, pools and the fault hook.
#include <cstring>

#include "support/booted_platform.h"

namespace {

class Memory : public BootedPlatform {};

TEST_F(Memory, ClearHonouredEverywhere) {
    auto* block = static_cast<UBYTE*>(IExec->AllocMem(100, MEMF_PUBLIC | MEMF_CLEAR));
    auto* vec = static_cast<UBYTE*>(IExec->AllocVec(100, MEMF_CLEAR));
    // MEMF_CLEAR is given once, to the pool. AllocPooled takes no flags, so clearing has to follow
    // from how the pool was created.
    APTR pool = IExec->CreatePool(MEMF_PUBLIC | MEMF_CLEAR, 1024, 1024);
    ASSERT_TRUE(block && vec && pool);
    for (int round = 0; round < 2; ++round) {  // a reused block is cleared again
        auto* pooled = static_cast<UBYTE*>(IExec->AllocPooled(pool, 100));
        ASSERT_NE(pooled, nullptr);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(pooled[i], 0) << i;
        // Filling the block with 0xAA before freeing it makes stale bytes show if the second round
        // gets the same memory.
        std::memset(pooled, 0xAA, 100);
        IExec->FreePooled(pool, pooled, 100);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(block[i], 0);
        EXPECT_EQ(vec[i], 0);
    }
    IExec->FreeMem(block, 100);
    IExec->FreeVec(vec);
    // Freeing a null vector has to be harmless.
    IExec->FreeVec(nullptr);
    IExec->DeletePool(pool);
}

// DeletePool frees what is left; the sanitizer's leak check sees to it.
TEST_F(Memory, DeletePoolFreesWhatIsLeft) {
    APTR pool = IExec->CreatePool(MEMF_ANY, 1024, 512);
    ASSERT_NE(pool, nullptr);
    // Sizes run from 10 to 3673 bytes. They pass the 512-byte threshold at i = 14 (528) and the
    // 1024-byte puddle size at i = 28 (1046), so both small and oversized blocks are left for
    // DeletePool.
    for (int i = 0; i < 100; ++i) ASSERT_NE(IExec->AllocPooled(pool, 10 + i * 37), nullptr);
    IExec->DeletePool(pool);
    EXPECT_EQ(IExec->CreatePool(MEMF_ANY, 512, 1024), nullptr);  // threshold above the puddle
    EXPECT_EQ(IExec->AllocMem(0, MEMF_ANY), nullptr);
}

TEST_F(Memory, FaultHookFailsTheNextAllocations) {
    // The pool is made before failures are armed, so it does not use one up.
    APTR pool = IExec->CreatePool(MEMF_ANY, 1024, 1024);
    // Each of the next three calls uses up one failure, and the fourth allocation succeeds.
    FailNextAllocations(3);
    EXPECT_EQ(IExec->AllocMem(16, MEMF_ANY), nullptr);
    EXPECT_EQ(IExec->AllocPooled(pool, 16), nullptr);
    EXPECT_EQ(IExec->CreateMsgPort(), nullptr);
    APTR block = IExec->AllocVec(16, MEMF_ANY);
    EXPECT_NE(block, nullptr);
    IExec->FreeVec(block);

    // Unlike the counted hook, this one fails allocations until it is switched off, including
    // those behind Start and CreateIORequest.
    FailAllAllocations(TRUE);
    EXPECT_EQ(IExec->AllocVec(16, MEMF_ANY), nullptr);
    EXPECT_EQ(Start("never", [] {}), nullptr);
    MsgPort port{};
    EXPECT_EQ(IExec->CreateIORequest(&port, sizeof(IORequest)), nullptr);
    FailAllAllocations(FALSE);
    block = IExec->AllocPooled(pool, 16);
    EXPECT_NE(block, nullptr);
    IExec->DeletePool(pool);
}

}  // namespace
