// The kernel's inside, for the rest of the platform stand-in: the kernel
// lock, starting tasks and processes on host threads, the fault hooks, and
// the tables of built-in libraries and devices. Program code never sees it.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>

#include "platform/dos.h"
#include "platform/exec.h"

namespace kernel {

// One mutex guards every exec structure. KernelLock takes it for the
// calling thread unless the thread already holds it (a Forbid, or a call
// made from inside another kernel call), so kernel calls nest freely.
std::mutex& KernelMutex();
class KernelLock {
public:
    KernelLock();
    ~KernelLock();
    KernelLock(const KernelLock&) = delete;
    KernelLock& operator=(const KernelLock&) = delete;
    std::unique_lock<std::mutex>& Held();  // the thread's hold, for condition waits
    // Lets the mutex go for a while and takes it back, the nesting kept;
    // the taking back tries a moment before it sleeps, as the first take.
    void Leave();
    void Reenter();
};

// Tells the processor that this thread waits in a loop for another one.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Gives up every hold the calling thread has (a task ending under Forbid).
void ReleaseForbidOnExit(Task* task);
// TRUE when the calling thread holds the kernel lock (a Forbid, or a call
// made from inside another kernel call).
bool HoldsKernelLock();
// `task` sleeps at the kernel lock now, having found it taken: tests see
// through it that a task waits for a Forbid to end.
bool SleepsAtKernelLock(Task* task);

// How to start a task. `prepare` runs before the new thread starts and may
// fill the record (a process's DOS fields); `body` is the task's code;
// `finish` runs in the task after `body` returned and before it is removed.
struct TaskStart {
    CONST_STRPTR name = "task";
    LONG priority = 0;
    bool isProcess = false;
    ULONG stackSize = 0;
    std::function<void(Task*)> prepare;
    std::function<void()> body;
    std::function<void(Task*)> finish;
};

// Starts the task on a new host thread; NULL when out of memory (also when
// a fault hook says so).
Task* StartTask(const TaskStart& start);

// The calling thread's task, or NULL for a thread that is none.
Task* CurrentTask();

// Makes the calling thread a task (or process) of the kernel and ends that
// again; used for the thread that boots the platform.
Task* AdoptThread(CONST_STRPTR name, bool isProcess);
void ReleaseThread();

// Consulted by every exec allocation; FALSE means "fail this one".
bool AllocationAllowed();

// Wakes the task if it waits for any of `signals`; kernel lock held.
void SignalLocked(Task* task, ULONG signals);
// Waits for any of `signalSet`; kernel lock held by the caller's `lock`.
ULONG WaitLocked(KernelLock& lock, ULONG signalSet);
// Wait, but for `timeout` at most (host time); 0 when none came.
ULONG WaitFor(ULONG signalSet, std::chrono::microseconds timeout);

// The Obtain and Release that most vector tables use: they raise and lower
// Data.RefCount and return its previous value.
ULONG InterfaceObtain(Interface* self);
ULONG InterfaceRelease(Interface* self);

// Makes a library or device base the way built-in libraries are made:
// CreateLibrary with one interface per (name, vector table), then the
// header's name, version and revision. `dataSize` covers the whole base.
struct InterfaceSpec {
    CONST_STRPTR name;
    const APTR* vectors;  // ended by (APTR)-1
};
Library* MakeLibrary(CONST_STRPTR name, UWORD version, UWORD revision, ULONG dataSize,
                     std::initializer_list<InterfaceSpec> interfaces);

// Built-in libraries and devices, made on first open as if loaded from
// disk. `create` builds the base with IExec->CreateLibrary (its interfaces
// from vector tables whose order matches the interface record: the four
// header methods, then the library's own) and fills the header (name,
// version); OpenLibrary and OpenDevice count opens. `destroy` frees it at
// shutdown.
struct BuiltinLibrary {
    CONST_STRPTR name;
    bool optional;
    Library* (*create)();
    void (*destroy)(Library*);
};
struct BuiltinDevice {
    CONST_STRPTR name;
    Device* (*create)();
    void (*destroy)(Device*);
};
extern const BuiltinLibrary builtinLibraries[];  // ended by a NULL name
extern const BuiltinDevice builtinDevices[];

// Vector tables: each entry is a method that takes the interface first,
// as kernel::Vector(method), or a plain function made one by
// kernel::Method<Iface, function>() (below); a table ends with
// VectorsEnd(). Both are functions, so that tables at namespace scope need
// no other file's initialisation first.
template <typename Function>
APTR Vector(Function* method) {
    return reinterpret_cast<APTR>(method);
}
inline APTR VectorsEnd() {
    return reinterpret_cast<APTR>(-1);
}

// Turns a plain function into an interface method: the method takes the
// interface first and passes the rest on, so a vector table entry reads
// kernel::Method<Iface, exec::PutMsg>() and the function itself stays
// callable from inside the platform without an interface.
template <typename Iface, auto F>
struct MethodThunk;
template <typename Iface, typename R, typename... A, R (*F)(A...)>
struct MethodThunk<Iface, F> {
    static R Call(Iface*, A... args) { return F(args...); }
};
template <typename Iface, auto F>
APTR Method() {
    return reinterpret_cast<APTR>(&MethodThunk<Iface, F>::Call);
}

// The "__device" vector table of a device whose Open, Close, BeginIO and
// AbortIO are the given plain functions (Expunge and the reserved entry do
// nothing): MakeLibrary(name, ..., {{"__device", DeviceVectors<...>()}}).
APTR NoDeviceOperation();
template <auto Open, auto Close, auto BeginIO, auto AbortIO>
const APTR* DeviceVectors() {
    static const APTR vectors[] = {
        Vector(&InterfaceObtain),
        Vector(&InterfaceRelease),
        nullptr,
        nullptr,
        Method<DeviceManagerInterface, Open>(),
        Method<DeviceManagerInterface, Close>(),
        Method<DeviceManagerInterface, NoDeviceOperation>(),
        Method<DeviceManagerInterface, NoDeviceOperation>(),
        Method<DeviceManagerInterface, BeginIO>(),
        Method<DeviceManagerInterface, AbortIO>(),
        VectorsEnd(),
    };
    return vectors;
}

// What a device of the table above does last in a successful Open: the
// request belongs to `unit`, and the device counts one more opener.
inline LONG DeviceOpened(IORequest* request, Unit* unit) {
    request->io_Unit = unit;
    KernelLock lock;
    request->io_Device->dd_Library.lib_OpenCnt++;
    return 0;
}

// What it does last in Close: one opener less, and the request marked as
// no longer open.
inline APTR DeviceClosed(IORequest* request) {
    KernelLock lock;
    request->io_Device->dd_Library.lib_OpenCnt--;
    request->io_Device = reinterpret_cast<Device*>(-1);
    request->io_Unit = reinterpret_cast<Unit*>(-1);
    return nullptr;
}

// Boot and shutdown of exec itself (ExecBase, IExec, the lists).
bool BootExec();
bool ShutdownExec();

}  // namespace kernel
