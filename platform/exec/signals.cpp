// Signals: per-task bit masks. A task waits on its own condition variable
// under the kernel lock; Signal wakes it only when a bit it waits for
// arrives.
#include "exec/exec_calls.h"
#include "exec/task_host.h"

namespace kernel {

void SignalLocked(Task* task, ULONG signals) {
    task->tc_SigRecvd |= signals;
    if (task->tc_SigWait & signals) HostOf(task)->wake.notify_one();
}

ULONG WaitLocked(KernelLock& lock, ULONG signalSet) {
    Task* task = CurrentTask();
    if (!task || !signalSet) return 0;
    TaskHost* host = HostOf(task);
    while (!(task->tc_SigRecvd & signalSet)) {
        task->tc_SigWait = signalSet;
        task->tc_State = TS_WAIT;
        host->wake.wait(lock.Held());
    }
    task->tc_SigWait = 0;
    task->tc_State = TS_RUN;
    ULONG received = task->tc_SigRecvd & signalSet;
    task->tc_SigRecvd &= ~received;
    return received;
}

}  // namespace kernel

namespace exec {

BYTE AllocSignal(LONG signalNum) {
    Task* task = kernel::CurrentTask();
    if (!task) return -1;
    kernel::KernelLock lock;
    if (signalNum < 0) {
        for (signalNum = 31; signalNum >= 0; --signalNum) {
            if (!(task->tc_SigAlloc & (1UL << signalNum))) break;
        }
        if (signalNum < 0) return -1;
    } else if (signalNum > 31 || (task->tc_SigAlloc & (1UL << signalNum))) {
        return -1;
    }
    ULONG bit = 1UL << signalNum;
    task->tc_SigAlloc |= bit;
    task->tc_SigRecvd &= ~bit;
    return static_cast<BYTE>(signalNum);
}

void FreeSignal(LONG signalNum) {
    Task* task = kernel::CurrentTask();
    if (!task || signalNum < 16 || signalNum > 31) return;  // the system's bits stay
    kernel::KernelLock lock;
    task->tc_SigAlloc &= ~(1UL << signalNum);
}

void Signal(Task* task, ULONG signals) {
    if (!task) return;
    kernel::KernelLock lock;
    kernel::SignalLocked(task, signals);
}

ULONG Wait(ULONG signalSet) {
    kernel::KernelLock lock;
    return kernel::WaitLocked(lock, signalSet);
}

ULONG SetSignal(ULONG newSignals, ULONG signalMask) {
    Task* task = kernel::CurrentTask();
    if (!task) return 0;
    kernel::KernelLock lock;
    ULONG old = task->tc_SigRecvd;
    task->tc_SigRecvd = (old & ~signalMask) | (newSignals & signalMask);
    return old;
}

}  // namespace exec
