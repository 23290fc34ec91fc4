// timer.device.
//
// Pending requests wait in deadline order (equal deadlines in the order
// they came) under the kernel lock. They complete when the clock reaches
// them: on the real clock a host thread sleeps until the first deadline;
// on the manual clock AdvanceClock completes them before it returns, so a
// test of a 30-second timer takes no real time. A request completes exactly
// once: by its deadline or by AbortIO, whichever comes first.
#include "devices/timer/timer_device.h"

#include <condition_variable>
#include <map>
#include <thread>

#include "exec/exec_calls.h"
#include "exec/kernel.h"
#include "machine/clock.h"
#include "platform/timer.h"

namespace timer {

namespace {

struct TimerState {
    std::multimap<UQUAD, TimeRequest*> pending;  // kernel lock
    std::condition_variable changed;
    std::thread thread;
    bool stopping = false;
};

TimerState* state = nullptr;

UQUAD MicrosOf(const TimeVal& time) {
    return UQUAD(time.tv_secs) * 1000000ULL + time.tv_micro;
}

void ExpireDue() {
    kernel::KernelLock lock;
    if (!state) return;
    UQUAD now = host::ClockMicros();
    while (!state->pending.empty() && state->pending.begin()->first <= now) {
        TimeRequest* request = state->pending.begin()->second;
        state->pending.erase(state->pending.begin());
        exec::ReplyMsg(&request->tr_node.io_Message);
    }
}

void RunRealTime() {
    kernel::KernelLock lock;
    while (!state->stopping) {
        if (state->pending.empty()) {
            state->changed.wait(lock.Held());
        } else {
            state->changed.wait_until(lock.Held(), host::SteadyPointFor(state->pending.begin()->first));
        }
        ExpireDue();
    }
}

void Complete(IORequest* request) {
    if (!(request->io_Flags & IOF_QUICK)) exec::ReplyMsg(&request->io_Message);
}

LONG Open(IORequest* request, ULONG unit, ULONG) {
    if (unit != UNIT_MICROHZ && unit != UNIT_VBLANK && unit != UNIT_ECLOCK && unit != UNIT_WAITUNTIL) {
        request->io_Device = nullptr;
        request->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    // The unit number is all a unit is here; io_Unit carries it.
    return kernel::DeviceOpened(request, reinterpret_cast<Unit*>(static_cast<uintptr_t>(unit)));
}

void BeginIO(IORequest* ioRequest) {
    auto* request = reinterpret_cast<TimeRequest*>(ioRequest);
    ioRequest->io_Error = 0;
    ioRequest->io_Message.mn_Node.ln_Type = NT_MESSAGE;
    switch (ioRequest->io_Command) {
        case TR_ADDREQUEST: {
            UQUAD now = host::ClockMicros();
            bool absolute = reinterpret_cast<uintptr_t>(ioRequest->io_Unit) == UNIT_WAITUNTIL;
            UQUAD deadline = absolute ? MicrosOf(request->tr_time) : now + MicrosOf(request->tr_time);
            if (deadline <= now) {
                Complete(ioRequest);
                return;
            }
            ioRequest->io_Flags &= ~IOF_QUICK;
            kernel::KernelLock lock;
            state->pending.emplace(deadline, request);
            state->changed.notify_one();
            return;
        }
        case TR_GETSYSTIME: {
            UQUAD now = host::ClockMicros();
            request->tr_time.tv_secs = static_cast<ULONG>(now / 1000000ULL);
            request->tr_time.tv_micro = static_cast<ULONG>(now % 1000000ULL);
            Complete(ioRequest);
            return;
        }
        default:
            ioRequest->io_Error = IOERR_NOCMD;
            Complete(ioRequest);
    }
}

void AbortIO(IORequest* ioRequest) {
    kernel::KernelLock lock;
    for (auto it = state->pending.begin(); it != state->pending.end(); ++it) {
        if (&it->second->tr_node == ioRequest) {
            state->pending.erase(it);
            ioRequest->io_Error = IOERR_ABORTED;
            exec::ReplyMsg(&ioRequest->io_Message);
            return;
        }
    }
}

}  // namespace

Device* CreateTimerDevice() {
    auto* device = reinterpret_cast<Device*>(
        kernel::MakeLibrary(TIMERNAME, 53, 1, sizeof(Device),
                            {{"__device", kernel::DeviceVectors<Open, kernel::DeviceClosed, BeginIO, AbortIO>()}}));
    if (!device) return nullptr;
    device->dd_Library.lib_IdString = const_cast<char*>("timer 53.1");
    state = new TimerState();
    if (ClockIsManual()) {
        host::SetClockListener(ExpireDue);
    } else {
        state->thread = std::thread(RunRealTime);
    }
    return device;
}

void DestroyTimerDevice(Device* device) {
    host::SetClockListener(nullptr);
    {
        kernel::KernelLock lock;
        state->stopping = true;
        state->changed.notify_all();
    }
    if (state->thread.joinable()) state->thread.join();
    {
        kernel::KernelLock lock;
        delete state;
        state = nullptr;
    }
    exec::DeleteLibrary(&device->dd_Library);
}

}  // namespace timer
