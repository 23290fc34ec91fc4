// Signal semaphores: one owner at a time, nestable by that owner. Waiters
// queue in arrival order on the semaphore itself and sleep on
// SIGF_SEMAPHORE; the releasing task hands ownership straight to the first
// waiter, so nobody can barge in between.
#include <cstring>

#include "exec/exec_calls.h"
#include "exec/kernel.h"

namespace exec {

void InitSemaphore(SignalSemaphore* semaphore) {
    std::memset(semaphore, 0, sizeof(*semaphore));
    semaphore->ss_Link.ln_Type = NT_SIGNALSEM;
    NewList(reinterpret_cast<List*>(&semaphore->ss_WaitQueue));
    semaphore->ss_QueueCount = -1;
}

void ObtainSemaphore(SignalSemaphore* semaphore) {
    Task* me = kernel::CurrentTask();
    kernel::KernelLock lock;
    semaphore->ss_QueueCount++;
    if (!semaphore->ss_Owner || semaphore->ss_Owner == me) {
        semaphore->ss_Owner = me;
        semaphore->ss_NestCount++;
        return;
    }
    SemaphoreRequest request{};
    request.sr_Waiter = me;
    AddTail(reinterpret_cast<List*>(&semaphore->ss_WaitQueue), reinterpret_cast<Node*>(&request.sr_Link));
    while (semaphore->ss_Owner != me) kernel::WaitLocked(lock, SIGF_SEMAPHORE);
}

ULONG AttemptSemaphore(SignalSemaphore* semaphore) {
    Task* me = kernel::CurrentTask();
    kernel::KernelLock lock;
    if (semaphore->ss_Owner && semaphore->ss_Owner != me) return FALSE;
    semaphore->ss_QueueCount++;
    semaphore->ss_Owner = me;
    semaphore->ss_NestCount++;
    return TRUE;
}

void ReleaseSemaphore(SignalSemaphore* semaphore) {
    kernel::KernelLock lock;
    if (semaphore->ss_NestCount <= 0) return;  // not obtained: ignore
    semaphore->ss_QueueCount--;
    if (--semaphore->ss_NestCount > 0) return;
    Node* next = RemHead(reinterpret_cast<List*>(&semaphore->ss_WaitQueue));
    if (!next) {
        semaphore->ss_Owner = nullptr;
        return;
    }
    Task* waiter = reinterpret_cast<SemaphoreRequest*>(next)->sr_Waiter;
    semaphore->ss_Owner = waiter;
    semaphore->ss_NestCount = 1;
    kernel::SignalLocked(waiter, SIGF_SEMAPHORE);
}

}  // namespace exec
