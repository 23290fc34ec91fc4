// timer.device: time requests that complete at a moment of the platform
// clock, and the system time.
#pragma once

#include "platform/exec.h"

#define TIMERNAME "timer.device"

#define UNIT_MICROHZ 0
#define UNIT_VBLANK 1
#define UNIT_ECLOCK 2
#define UNIT_WAITUNTIL 3  // tr_time is a moment of system time, not a span

#define TR_ADDREQUEST CMD_NONSTD
#define TR_GETSYSTIME (CMD_NONSTD + 1)

struct TimeVal {
    ULONG tv_secs;
    ULONG tv_micro;
};

struct TimeRequest {
    struct IORequest tr_node;
    struct TimeVal tr_time;
};
