// The host half of a task record: the thread's wake-up condition and what
// the task was started with. The record starts with a whole Process, so
// every task can be seen as a process and a Task* is a TaskHost*.
#pragma once

#include <atomic>
#include <condition_variable>
#include <string>

#include "exec/kernel.h"

namespace kernel {

struct TaskHost {
    Process process;  // first: the platform's view of the task
    std::condition_variable wake;
    std::string name;
    TaskStart start;
    bool adopted = false;                   // a host thread made a task, not started by us
    bool lastWaitSlept = true;              // how long Wait watches before it sleeps (signals.cpp)
    int shortWaits = 0;                     // whether Wait watches at all (signals.cpp)
    std::atomic<bool> sleepsAtLock{false};  // kernel_lock.cpp
};

inline TaskHost* HostOf(Task* task) {
    return reinterpret_cast<TaskHost*>(task);
}

// The task list's bookkeeping for shutdown: how many started tasks still
// run, and waiting until none does.
bool WaitForTasksToEnd(int seconds);

}  // namespace kernel
