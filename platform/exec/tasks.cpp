// Tasks and processes on host threads.
//
// A task is made (StartTask), put on the task list and its thread started;
// the thread runs `body`, then `finish`, leaves any Forbid, takes the task
// off the list and frees the record. Priorities are recorded and reported;
// the host schedules the threads.
#include <pthread.h>

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "exec/exec_calls.h"
#include "exec/task_host.h"

namespace kernel {

namespace {

thread_local Task* currentTask = nullptr;
std::condition_variable tasksEnded;
int runningTasks = 0;  // started by StartTask and not yet ended; kernel lock

TaskHost* MakeTask(CONST_STRPTR name, LONG priority, bool isProcess) {
    if (!AllocationAllowed()) return nullptr;
    auto* host = new (std::nothrow) TaskHost();
    if (!host) return nullptr;
    host->name = name ? name : "";
    Task* task = &host->process.pr_Task;
    task->tc_Node.ln_Type = isProcess ? NT_PROCESS : NT_TASK;
    task->tc_Node.ln_Pri = static_cast<BYTE>(priority);
    task->tc_Node.ln_Name = host->name.data();
    task->tc_State = TS_ADDED;
    task->tc_TDNestCnt = -1;
    task->tc_IDNestCnt = -1;
    task->tc_SigAlloc = 0xFFFF;  // the system's signals are every task's
    exec::NewList(&task->tc_MemEntry);
    MsgPort* port = &host->process.pr_MsgPort;
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = SIGB_DOS;
    port->mp_SigTask = task;
    exec::NewList(&port->mp_MsgList);
    return host;
}

void RunTask(TaskHost* host) {
    Task* task = &host->process.pr_Task;
    currentTask = task;
    // The host thread carries the task's name (cut to what Linux keeps),
    // so debuggers and profilers tell the tasks apart.
    char threadName[16] = {};
    std::strncpy(threadName, host->name.c_str(), sizeof threadName - 1);
    pthread_setname_np(pthread_self(), threadName);
    host->start.body();
    // A task that ends under Forbid is gone before any other task runs
    // again: one that replies its last message so can be looked for by
    // the receiver at once, and is not found.
    bool listed = true;
    if (task->tc_TDNestCnt >= 0) {
        KernelLock lock;
        exec::Remove(&task->tc_Node);
        listed = false;
    }
    if (host->start.finish) host->start.finish(task);
    ReleaseForbidOnExit(task);
    {
        KernelLock lock;
        task->tc_State = TS_REMOVED;
        if (listed) exec::Remove(&task->tc_Node);
        if (--runningTasks == 0) tasksEnded.notify_all();
    }
    currentTask = nullptr;
    delete host;
}

}  // namespace

Task* CurrentTask() {
    return currentTask;
}

Task* StartTask(const TaskStart& start) {
    TaskHost* host = MakeTask(start.name, start.priority, start.isProcess);
    if (!host) return nullptr;
    host->start = start;
    host->process.pr_StackSize = start.stackSize;
    Task* task = &host->process.pr_Task;
    if (start.prepare) start.prepare(task);
    {
        KernelLock lock;
        exec::AddTail(&SysBase->TaskList, &task->tc_Node);
        task->tc_State = TS_READY;
        ++runningTasks;
    }
    try {
        std::thread(RunTask, host).detach();
    } catch (const std::system_error&) {
        KernelLock lock;
        exec::Remove(&task->tc_Node);
        --runningTasks;
        delete host;
        return nullptr;
    }
    return task;
}

Task* AdoptThread(CONST_STRPTR name, bool isProcess) {
    TaskHost* host = MakeTask(name, 0, isProcess);
    if (!host) return nullptr;
    host->adopted = true;
    Task* task = &host->process.pr_Task;
    task->tc_State = TS_RUN;
    {
        KernelLock lock;
        exec::AddTail(&SysBase->TaskList, &task->tc_Node);
    }
    currentTask = task;
    return task;
}

void ReleaseThread() {
    Task* task = currentTask;
    if (!task) return;
    ReleaseForbidOnExit(task);
    {
        KernelLock lock;
        exec::Remove(&task->tc_Node);
    }
    currentTask = nullptr;
    delete HostOf(task);
}

bool WaitForTasksToEnd(int seconds) {
    KernelLock lock;
    return tasksEnded.wait_for(lock.Held(), std::chrono::seconds(seconds), [] { return runningTasks == 0; });
}

}  // namespace kernel

namespace exec {

Task* FindTask(CONST_STRPTR name) {
    if (!name) return kernel::CurrentTask();
    kernel::KernelLock lock;
    return reinterpret_cast<Task*>(FindName(&SysBase->TaskList, name));
}

BYTE SetTaskPri(Task* task, LONG priority) {
    kernel::KernelLock lock;
    BYTE old = task->tc_Node.ln_Pri;
    task->tc_Node.ln_Pri = static_cast<BYTE>(priority);
    return old;
}

Task* CreateTask(CONST_STRPTR name, LONG priority, APTR initPC, ULONG stackSize, const TagItem*) {
    if (!initPC) return nullptr;
    kernel::TaskStart start;
    start.name = name;
    start.priority = priority;
    start.stackSize = stackSize;
    start.body = [initPC] { reinterpret_cast<void (*)()>(initPC)(); };
    return kernel::StartTask(start);
}

}  // namespace exec
