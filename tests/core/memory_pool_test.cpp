// The program's memory pool: aligned, zero-filled blocks, shared by tasks.
#include "core/memory_pool.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/host.h"
#include "support/booted_platform.h"

namespace {

class MemoryPool : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(CreateMemoryPool());
    }
    void TearDown() override {
        DeleteMemoryPool();
        BootedPlatform::TearDown();
    }
};

TEST_F(MemoryPool, BlocksKeepTheHostsLargestAlignmentAndComeZeroFilled) {
    std::vector<APTR> blocks;
    for (ULONG size : {0u, 1u, 3u, 4u, 7u, 24u, 100u, 1023u, 1024u, 5000u}) {
        auto* block = static_cast<unsigned char*>(AllocateMemory(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        for (ULONG i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size << " at " << i;
        std::memset(block, 0xA5, size);  // the whole size is the caller's
        blocks.push_back(block);
    }
    for (APTR block : blocks) FreeMemory(block);
    // A block handed out again after a dirty one was freed is clean too.
    auto* again = static_cast<unsigned char*>(AllocateMemory(100));
    ASSERT_NE(again, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(again[i], 0);
    FreeMemory(again);
}

TEST_F(MemoryPool, FailsWhenThePoolCannotGrow) {
    FailNextAllocations(1);
    EXPECT_EQ(AllocateMemory(16), nullptr);
    APTR block = AllocateMemory(16);
    EXPECT_NE(block, nullptr);
    FreeMemory(block);
    EXPECT_EQ(AllocateMemory(0xFFFFFFFFu), nullptr);  // size plus prefix does not fit
}

TEST_F(MemoryPool, DeletingThePoolTakesItsBlocksAlong) {
    for (int i = 0; i < 10; ++i) ASSERT_NE(AllocateMemory(64), nullptr);
    DeleteMemoryPool();  // the sanitizer reports the blocks if they stayed
    EXPECT_EQ(AllocateMemory(8), nullptr);
    EXPECT_TRUE(CreateMemoryPool());
}

TEST_F(MemoryPool, TasksAllocateAndFreeSideBySide) {
    constexpr int kTasks = 4;
    constexpr int kRounds = 500;
    Task* parent = IExec->FindTask(nullptr);
    std::vector<int> failures(kTasks, 0);
    std::atomic<int> finished{0};
    for (int t = 0; t < kTasks; ++t) {
        Start("allocator", [t, parent, &failures, &finished] {
            for (int round = 0; round < kRounds; ++round) {
                auto* block = static_cast<unsigned char*>(AllocateMemory(32 + round % 64));
                if (!block || block[0] != 0) {
                    ++failures[t];
                    continue;
                }
                block[0] = static_cast<unsigned char>(t + 1);
                FreeMemory(block);
            }
            // Counted and told under Forbid: once the test sees the last
            // count, no task touches it any more.
            IExec->Forbid();
            ++finished;
            IExec->Signal(parent, SIGBREAKF_CTRL_D);
            IExec->Permit();
        });
    }
    for (;;) {
        IExec->Forbid();
        bool allDone = finished == kTasks;
        IExec->Permit();
        if (allDone) break;
        IExec->Wait(SIGBREAKF_CTRL_D);
    }
    for (int t = 0; t < kTasks; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace
