// An idle time-out on the platform clock that poll() can wait for beside a
// host descriptor: connections of the loopback ports end when they stall,
// and tests move the manual clock instead of waiting.
//
// The timer is one timer.device request for the moment the time-out would
// pass; its reply raises an eventfd. Data that comes meanwhile only notes
// the time, so a steady stream costs no timer requests: when the request
// comes back early, IdleTimerExpired sends it again for the rest.
#pragma once

#include "platform/types.h"

namespace bridge {

struct IdleTimer;

// A time-out of `seconds` of platform time, counted from now; NULL when
// timer.device cannot be opened. Any task may use it, one at a time.
IdleTimer* CreateIdleTimer(ULONG seconds);
// The same in milliseconds, for short waits.
IdleTimer* CreateIdleTimerMillis(ULONG millis);
void DeleteIdleTimer(IdleTimer* timer);

// Readable once the time-out may have passed: poll it with the data's
// descriptor, then ask IdleTimerExpired.
int IdleTimerFd(const IdleTimer* timer);

// Data came: the time-out counts from now.
void TouchIdleTimer(IdleTimer* timer);

// After IdleTimerFd polled readable: TRUE when the time-out has passed
// since the last touch; else the timer waits for the rest of it.
bool IdleTimerExpired(IdleTimer* timer);

// Waits `millis` of platform time: FALSE when `stopFd` turned readable
// first, or when no timer could be had.
bool PauseUnlessStopped(ULONG millis, int stopFd);

}  // namespace bridge
