// The timer service of the main process: one port and three requests on
// timer.device, each serving one purpose. Replies arrive at timerPort;
// the timer handler takes them and tells them apart by request.
#pragma once

#include "platform/exec.h"
#include "platform/timer.h"

enum TimerId {
    TIMER_DELAY = 0,     // print-delay tick and printer retry
    TIMER_INDEX = 1,     // deferred saving of the index file
    TIMER_SCHEDULE = 2,  // scheduled start of printing
    TIMER_COUNT = 3
};

// Opened and closed by timer_service.cpp; main task only.
extern struct MsgPort* timerPort;
extern ULONG timerSignal;  // timerPort's signal mask; 0 while closed
extern struct TimeRequest* timerRequests[TIMER_COUNT];

// Creates the port and the requests and opens timer.device; FALSE on any
// failure, which leaves whatever was made for CloseTimer.
BOOL OpenTimer();

// Starts the request for `seconds`. A request still running is aborted
// first, so starting it again restarts its time; a reply of an earlier run
// that still waits at the port is taken away, so that only this run
// replies.
void StartTimer(LONG request, ULONG seconds);

// Stops the request: a running one is aborted, and no reply of it stays
// at the port.
void StopTimer(LONG request);

// Stops every request and takes the service down as far as it was set up.
void CloseTimer();
