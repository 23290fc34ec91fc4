// The idle time-out's timer.device request and its eventfd.
//
// States: armed (the request waits at timer.device for last + seconds) or
// fired (it came back; the eventfd is raised). IdleTimerExpired takes a
// fired request back and either reports the time-out or arms it again;
// DeleteIdleTimer aborts an armed one. The reply port is a software
// interrupt port, so the reply reaches the eventfd from whatever thread
// completes it, and no task waits in exec for it.
#include "host/idle_timer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "machine/clock.h"
#include "platform/exec.h"
#include "platform/timer.h"

namespace bridge {

struct IdleTimer {
    MsgPort replies;
    Interrupt fired;
    TimeRequest request;
    int fd = -1;
    UQUAD spanMicros = 0;
    UQUAD lastMicros = 0;  // platform time of the last data
    bool armed = false;
};

namespace {

// Runs in the thread that replies the request, under Forbid: only raises
// the eventfd.
void Fired(APTR data) {
    uint64_t one = 1;
    (void)!write(static_cast<IdleTimer*>(data)->fd, &one, sizeof one);
}

void Arm(IdleTimer* timer) {
    UQUAD deadline = timer->lastMicros + timer->spanMicros;
    timer->request.tr_node.io_Command = TR_ADDREQUEST;
    timer->request.tr_time.tv_secs = static_cast<ULONG>(deadline / 1000000ULL);
    timer->request.tr_time.tv_micro = static_cast<ULONG>(deadline % 1000000ULL);
    IExec->SendIO(&timer->request.tr_node);
    timer->armed = true;
}

}  // namespace

IdleTimer* CreateIdleTimer(ULONG seconds) {
    return CreateIdleTimerMillis(seconds * 1000);
}

IdleTimer* CreateIdleTimerMillis(ULONG millis) {
    auto* timer = new IdleTimer();
    timer->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    timer->fired.is_Node.ln_Type = NT_INTERRUPT;
    timer->fired.is_Data = timer;
    timer->fired.is_Code = &Fired;
    timer->replies.mp_Node.ln_Type = NT_MSGPORT;
    timer->replies.mp_Flags = PA_SOFTINT;
    timer->replies.mp_SigTask = &timer->fired;
    IExec->NewList(&timer->replies.mp_MsgList);
    timer->request.tr_node.io_Message.mn_ReplyPort = &timer->replies;
    timer->request.tr_node.io_Message.mn_Length = sizeof(TimeRequest);
    if (timer->fd < 0 || IExec->OpenDevice(TIMERNAME, UNIT_WAITUNTIL, &timer->request.tr_node, 0) != 0) {
        if (timer->fd >= 0) close(timer->fd);
        delete timer;
        return nullptr;
    }
    timer->spanMicros = UQUAD(millis) * 1000ULL;
    timer->lastMicros = host::ClockMicros();
    Arm(timer);
    return timer;
}

void DeleteIdleTimer(IdleTimer* timer) {
    if (!timer) return;
    if (timer->armed) {
        IExec->AbortIO(&timer->request.tr_node);
        IExec->WaitIO(&timer->request.tr_node);
    }
    IExec->CloseDevice(&timer->request.tr_node);
    close(timer->fd);
    delete timer;
}

int IdleTimerFd(const IdleTimer* timer) {
    return timer->fd;
}

void TouchIdleTimer(IdleTimer* timer) {
    timer->lastMicros = host::ClockMicros();
}

bool IdleTimerExpired(IdleTimer* timer) {
    uint64_t count;
    (void)!read(timer->fd, &count, sizeof count);
    if (!timer->armed || !IExec->CheckIO(&timer->request.tr_node)) return false;
    IExec->WaitIO(&timer->request.tr_node);
    timer->armed = false;
    if (host::ClockMicros() >= timer->lastMicros + timer->spanMicros) return true;
    Arm(timer);
    return false;
}

bool PauseUnlessStopped(ULONG millis, int stopFd) {
    IdleTimer* timer = CreateIdleTimerMillis(millis);
    if (!timer) return false;
    bool stopped = false;
    for (;;) {
        pollfd waits[2] = {{stopFd, POLLIN, 0}, {timer->fd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) break;
        if (waits[0].revents) stopped = true;
        if (stopped || (waits[1].revents && IdleTimerExpired(timer))) break;
    }
    DeleteIdleTimer(timer);
    return !stopped;
}

}  // namespace bridge
