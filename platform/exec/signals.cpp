// Signals: per-task bit masks. A task waits on its own condition variable
// under the kernel lock; Signal wakes it only when a bit it waits for
// arrives.
//
// Waking a sleeping host thread costs far more than most of what tasks tell
// each other (a reply, the next packet), so a waiting task first watches
// its received signals for a short while before it sleeps. During that
// watch it holds no lock and has not announced a wait, so a Signal then
// costs the sender no wake-up at all. tc_SigRecvd is therefore read and
// written atomically, always changed under the kernel lock.
//
// A task whose last wait ended without sleeping is streaming (packets and
// their replies, one after the other) and watches longer. On a busy or
// virtual host a thread is sometimes off its processor for a while, and a
// wake-up there can cost hundreds of microseconds; with the base window
// alone, one late partner makes both sides of a stream sleep and wake each
// other in turn from then on. A task whose last wait slept keeps the base
// window. Only a task whose last two waits were short watches at all: it
// is handing work to and fro. A task that was idle lately wakes rarely,
// and a watch there would only burn the processor at each wake-up (an
// idle task's wait is often followed by one short one, a reply to what
// it did on waking).
//
// A watch only pays while the partner runs on another processor. So the
// tasks that watch at once are fewer than the processors this process may
// use (its affinity, not the machine's count: under taskset a process of
// two processors on a machine of sixteen would otherwise let three
// watchers starve the one task they wait for); a task that finds them all
// taken sleeps at once.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "exec/exec_calls.h"
#include "exec/task_host.h"

namespace kernel {

namespace {

constexpr auto spinWindow = std::chrono::microseconds(50);
constexpr auto streamingWindow = std::chrono::microseconds(500);
constexpr int watchAfter = 2;  // short waits in a row before a task watches

ULONG Received(const Task* task) {
    return __atomic_load_n(&task->tc_SigRecvd, __ATOMIC_ACQUIRE);
}

using Clock = std::chrono::steady_clock;

// Processors this process may run on, read once: the process's affinity
// is set before it starts (taskset, a container's CPU set).
int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Tasks watching now; at most one fewer than the usable processors, so
// that the task being waited for always has one.
std::atomic<int> watchers{0};

class WatchSlot {
public:
    WatchSlot() {
        static const int allowed = UsableProcessors() - 1;
        int now = watchers.load(std::memory_order_relaxed);
        while (now < allowed && !watchers.compare_exchange_weak(now, now + 1, std::memory_order_relaxed)) {
        }
        held_ = now < allowed;
    }
    ~WatchSlot() {
        if (held_) watchers.fetch_sub(1, std::memory_order_relaxed);
    }
    WatchSlot(const WatchSlot&) = delete;
    WatchSlot& operator=(const WatchSlot&) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

// Watches for any of `signalSet` without the lock, until `deadline` at the
// latest; true when one came. A streaming task goes on watching past the
// base window, but offers its processor to any other thread at each look,
// so that it never keeps a partner that shares the processor from running.
bool SpinFor(const Task* task, ULONG signalSet, bool streaming, Clock::time_point deadline) {
    WatchSlot slot;
    if (!slot.Held()) return false;
    auto start = Clock::now();
    auto until = std::min(start + spinWindow, deadline);
    auto giveUp = streaming ? std::min(start + streamingWindow, deadline) : until;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (Received(task) & signalSet) return true;
            CpuRelax();
        }
        auto now = Clock::now();
        if (now < until) continue;
        if (now >= giveUp) return false;
        std::this_thread::yield();
    }
}

// Waits for any of `signalSet` until `deadline` (Clock::time_point::max():
// for ever); the signals that came, taken back, or 0.
ULONG WaitUntil(KernelLock& lock, ULONG signalSet, Clock::time_point deadline) {
    Task* task = CurrentTask();
    if (!task || !signalSet) return 0;
    TaskHost* host = HostOf(task);
    auto start = Clock::now();
    if (!(Received(task) & signalSet) && host->shortWaits >= watchAfter) {
        lock.Leave();
        SpinFor(task, signalSet, !host->lastWaitSlept, deadline);
        lock.Reenter();
    }
    host->lastWaitSlept = false;
    while (!(Received(task) & signalSet)) {
        host->lastWaitSlept = true;
        task->tc_SigWait = signalSet;
        task->tc_State = TS_WAIT;
        if (deadline == Clock::time_point::max()) {
            host->wake.wait(lock.Held());
        } else if (host->wake.wait_until(lock.Held(), deadline) == std::cv_status::timeout) {
            break;
        }
    }
    task->tc_SigWait = 0;
    task->tc_State = TS_RUN;
    host->shortWaits = Clock::now() - start < streamingWindow ? std::min(host->shortWaits + 1, watchAfter) : 0;
    ULONG received = Received(task) & signalSet;
    __atomic_fetch_and(&task->tc_SigRecvd, ~received, __ATOMIC_RELAXED);
    return received;
}

}  // namespace

void SignalLocked(Task* task, ULONG signals) {
    __atomic_fetch_or(&task->tc_SigRecvd, signals, __ATOMIC_RELEASE);
    if (task->tc_SigWait & signals) HostOf(task)->wake.notify_one();
}

ULONG WaitLocked(KernelLock& lock, ULONG signalSet) {
    return WaitUntil(lock, signalSet, Clock::time_point::max());
}

ULONG WaitFor(ULONG signalSet, std::chrono::microseconds timeout) {
    KernelLock lock;
    return WaitUntil(lock, signalSet, Clock::now() + timeout);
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
    __atomic_fetch_and(&task->tc_SigRecvd, ~bit, __ATOMIC_RELAXED);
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
    ULONG old = kernel::Received(task);
    __atomic_store_n(&task->tc_SigRecvd, (old & ~signalMask) | (newSignals & signalMask), __ATOMIC_RELEASE);
    return old;
}

}  // namespace exec
