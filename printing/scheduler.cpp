// The scheduler; see scheduler.h.
//
// Design notes. Two states: no schedule (the schedule timer idle) and
// scheduled (the timer running). ScheduleRequest with a valid time goes
// to scheduled; Abort, Change (on its way to a new time) and the firing go
// back to no schedule.
//
// Note: the platform's single relative timer would fire at the wrong
// wall-clock time when the host's UTC offset changes (daylight saving)
// before the schedule is due. So the schedule keeps its moment as local
// time (scheduleTarget, seconds of CurrentTime) and the timer runs at most
// kRecheckSeconds at a time: each expiry takes the local time anew and
// either fires or waits for the rest, at most that long again. An offset
// change is thus seen within a minute, and the schedule fires when the
// local clock reads its time; a time that the change skips over fires at
// the first look after it.
#include "printing/scheduler.h"

#include <cstdlib>
#include <cstring>

#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/timer_service.h"
#include "platform/intuition.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/requesters.h"

char scheduleTime[8] = "";

namespace {

constexpr ULONG kSecondsPerDay = 24 * 60 * 60;
constexpr ULONG kRecheckSeconds = 60;
constexpr LONG kTimeChars = 5;

ULONG scheduleTarget = 0;  // local seconds at which the schedule fires

enum { kAbort = 0, kContinue = 1, kChange = 2 };  // EasyRequest: the rightmost button is 0

ULONG LocalNow() {
    ULONG seconds = 0, micros = 0;
    IIntuition->CurrentTime(&seconds, &micros);
    return seconds;
}

void WaitForTarget() {
    ULONG now = LocalNow();
    ULONG left = scheduleTarget > now ? scheduleTarget - now : 0;
    StartTimer(TIMER_SCHEDULE, left < kRecheckSeconds ? left : kRecheckSeconds);
}

// "Scheduler already running ..." with Continue, Change and Abort.
LONG AskRunning() {
    EasyStruct easy = {sizeof(EasyStruct),
                       0,
                       GetString(MSG_PROGRAM_NAME),
                       GetString(MSG_SCHEDULER_RUNNING),
                       GetString(MSG_SCHEDULE_BUTTONS),
                       nullptr,
                       nullptr};
    const RawDoFmtArg args[] = {FormatArg(static_cast<CONST_STRPTR>(scheduleTime))};
    BusyOn(FALSE);
    LONG answer = IIntuition->EasyRequestArgs(mainWindow, &easy, nullptr, const_cast<RawDoFmtArg*>(args));
    BusyOff();
    return answer;
}

// A number at the start of `text` into `value`; false when none is there.
bool ReadNumber(CONST_STRPTR text, LONG* value) {
    return IDOS->StrToLong(text, value) > 0;
}

// "h:m" with h in 0..23 and m in 0..59, or false.
bool ParseTime(CONST_STRPTR text, ULONG* hour, ULONG* minute) {
    const char* colon = std::strchr(text, ':');
    if (!colon || colon == text) return false;
    LONG h = 0, m = 0;
    if (!ReadNumber(text, &h) || !ReadNumber(colon + 1, &m)) return false;
    if (static_cast<ULONG>(h) > 23 || static_cast<ULONG>(m) > 59) return false;
    *hour = static_cast<ULONG>(h);
    *minute = static_cast<ULONG>(m);
    return true;
}

// Every job from the head to the marker, the marker too, but `except`.
void SetActiveAboveMarker(WORD active, const Job* except) {
    for (Job* job = FirstJob(); job; job = NextJob(job)) {
        if (job != except) SetJobActive(job, active);
        if (job == nextJobMarker) break;
    }
}

}  // namespace

BOOL ScheduleRunning() {
    if (!timerRequests[TIMER_SCHEDULE]) return FALSE;  // no timers, no schedule
    return IExec->CheckIO(&timerRequests[TIMER_SCHEDULE]->tr_node) == nullptr;
}

void CancelSchedule() {
    StopTimer(TIMER_SCHEDULE);
    UpdateStatus();
}

void ScheduleRequest() {
    while (ScheduleRunning()) {
        LONG answer = AskRunning();
        if (answer == kContinue) return;
        CancelSchedule();
        // The held jobs stay paused after Abort, and so does the marker.
        if (answer == kAbort) return;
    }
    ULONG now = LocalNow();
    FormatText(scheduleTime, "%02ld:%02ld", static_cast<LONG>(now / 3600 % 24), static_cast<LONG>(now / 60 % 60));
    if (!RequestValue(GetString(MSG_ITEM_SCHEDULE) + 2, scheduleTime, kTimeChars, FALSE, GetString(MSG_PROMPT_TIME)))
        return;
    if (!ScheduleAt(scheduleTime)) ShowMessage("%s\n%s", GetString(MSG_WEIRD_TIME), GetString(MSG_TIME_FORM));
}

BOOL ScheduleAt(CONST_STRPTR text) {
    ULONG hour = 0, minute = 0;
    if (!ParseTime(text, &hour, &minute)) return FALSE;
    FormatText(scheduleTime, "%02ld:%02ld", static_cast<LONG>(hour), static_cast<LONG>(minute));
    ULONG now = LocalNow();
    ULONG wanted = hour * 3600 + minute * 60;
    ULONG ofDay = now % kSecondsPerDay;
    // The time just passed, or this very second, is tomorrow's.
    ULONG delay = wanted > ofDay ? wanted - ofDay : wanted + kSecondsPerDay - ofDay;
    scheduleTarget = now + delay;
    WaitForTarget();
    HoldQueue();
    UpdateStatus();  // the status line names the time
    return TRUE;
}

void HoldQueue() {
    SetActiveAboveMarker(0, currentJob);
    if (!currentJob || printing) {
        StartNextJob();
        RefreshJobList(TRUE);
    } else {
        // Waiting for its delay or the printer: it is held like the rest.
        ToggleJobActive(currentJob);
    }
}

void ScheduleTimerExpired() {
    if (LocalNow() >= scheduleTarget) {
        ScheduleFired();
    } else {
        WaitForTarget();
    }
}

void ScheduleFired() {
    SetActiveAboveMarker(1, nullptr);
    StartNextJob();
    RefreshJobList(TRUE);
}
