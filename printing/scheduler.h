// The scheduler: printing held until a time of day. A schedule exists
// while the schedule timer (TIMER_SCHEDULE) runs; the jobs above the
// marker, the marker too, are paused meanwhile, and all of them are
// released when it fires.
#pragma once

#include "platform/types.h"

// The "Schedule ..." menu operation: asks for the time, or, while a
// schedule runs, offers to keep, change or abort it.
void ScheduleRequest();

// A schedule for the time of day `text` ("h:m", h 0 to 23, m 0 to 59),
// in place of a schedule that runs, with the queue held until then; FALSE
// when the time is weird, and nothing changes.
BOOL ScheduleAt(CONST_STRPTR text);
// Whether a schedule is set.
BOOL ScheduleRunning();
// The schedule ends unfired (the requester's Abort): the jobs it held and
// the marker stay paused.
void CancelSchedule();

// The queue held as a schedule holds it: every job above the marker and
// the marker paused, but the job in print, which goes on printing.
void HoldQueue();

// The schedule timer's reply, from HandleTimers: fires the schedule when
// its time of day has come, else waits on.
void ScheduleTimerExpired();

// Releases the jobs above the marker and the marker, and starts printing.
void ScheduleFired();

// The scheduled time as "%02ld:%02ld", the time proposed last while none
// is set. Written by scheduler.cpp; main task only.
extern char scheduleTime[8];
