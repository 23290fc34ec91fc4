// Puts a test's function in the place of IExec's OpenDevice for every task
// while alive, as a program's interception would, to see who opens what.
// The function passes each open on to the system's through System().
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

#include "platform/exec.h"

class OpenDeviceWatch {
public:
    using Method = BYTE (*)(ExecIFace*, CONST_STRPTR, ULONG, IORequest*, ULONG);

    explicit OpenDeviceWatch(Method watch) { system_ = Swap(watch); }
    ~OpenDeviceWatch() { Swap(system_); }
    OpenDeviceWatch(const OpenDeviceWatch&) = delete;
    OpenDeviceWatch& operator=(const OpenDeviceWatch&) = delete;

    static BYTE System(ExecIFace* self, CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
        // A task may open a device between the first watch's swap and its
        // store of the system's method: it waits for the store.
        Method system;
        while (!(system = system_.load())) std::this_thread::yield();
        return system(self, name, unit, request, flags);
    }

private:
    // Tasks may be opening devices meanwhile; Forbid keeps them off the
    // interface while the method changes.
    static Method Swap(Method method) {
        auto offset = static_cast<LONG>(offsetof(ExecIFace, OpenDeviceMethod));
        IExec->Forbid();
        auto previous = reinterpret_cast<Method>(
            IExec->SetMethod(reinterpret_cast<Interface*>(IExec), offset, reinterpret_cast<APTR>(method)));
        IExec->Permit();
        return previous;
    }

    // Atomic: tasks that run already call System() as a watch begins.
    static inline std::atomic<Method> system_ = nullptr;
};
