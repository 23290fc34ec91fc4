// The kernel lock and Forbid/Permit.
//
// One mutex guards every exec structure. A thread that holds it may take it
// again (kernel calls nest, and every call made under Forbid nests inside
// the Forbid); the count lives in the thread. Forbid keeps the mutex across
// calls, so no other task changes exec structures until Permit. A Wait
// inside a Forbid gives the mutex up through the condition variable and
// takes it back on waking, which is exactly the platform's "Wait breaks a
// Forbid". A task that ends under Forbid gives it up (tasks.cpp).
#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "exec/task_host.h"

namespace kernel {

namespace {

std::mutex kernelMutex;
thread_local int holdDepth = 0;
thread_local std::unique_lock<std::mutex> heldLock{kernelMutex, std::defer_lock};

// Kernel calls hold the lock for a moment only: a thread that finds it
// taken tries again a little while before it sleeps, since a sleep and its
// wake-up cost far more than that moment (tasks handing messages back and
// forth meet at the lock all the time).
void Lock() {
    for (int tries = 0; tries < 200; ++tries) {
        if (heldLock.try_lock()) return;
        CpuRelax();
    }
    TaskHost* task = CurrentTask() ? HostOf(CurrentTask()) : nullptr;
    if (task) task->sleepsAtLock.store(true, std::memory_order_relaxed);
    heldLock.lock();
    if (task) task->sleepsAtLock.store(false, std::memory_order_relaxed);
}

void Take() {
    if (holdDepth++ == 0) Lock();
}

void Give() {
    if (--holdDepth == 0) heldLock.unlock();
}

}  // namespace

std::mutex& KernelMutex() {
    return kernelMutex;
}
bool HoldsKernelLock() {
    return holdDepth > 0;
}
bool SleepsAtKernelLock(Task* task) {
    return HostOf(task)->sleepsAtLock.load(std::memory_order_relaxed);
}

KernelLock::KernelLock() {
    Take();
}
KernelLock::~KernelLock() {
    Give();
}
std::unique_lock<std::mutex>& KernelLock::Held() {
    return heldLock;
}
void KernelLock::Leave() {
    heldLock.unlock();
}
void KernelLock::Reenter() {
    Lock();
}

void ReleaseForbidOnExit(Task* task) {
    if (holdDepth > 0) {
        holdDepth = 0;
        heldLock.unlock();
    }
    if (task) task->tc_TDNestCnt = -1;
}

}  // namespace kernel

namespace exec {

void Forbid() {
    kernel::Take();
    if (Task* task = kernel::CurrentTask()) task->tc_TDNestCnt++;
}

void Permit() {
    Task* task = kernel::CurrentTask();
    if (task && task->tc_TDNestCnt < 0) return;  // unbalanced Permit: ignore
    if (task) task->tc_TDNestCnt--;
    kernel::Give();
}

}  // namespace exec
