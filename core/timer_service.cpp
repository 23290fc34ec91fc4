// The timer service; see timer_service.h.
//
// A request is idle (never sent, or its reply taken from the port),
// running (sent, CheckIO gives NULL) or done (its reply queued at
// timerPort until the handler takes it). StartTimer and StopTimer first
// bring it back to idle: AbortIO ends a running one, and WaitIO takes a
// queued reply off the port. A request is thus never sent again while its
// earlier reply is still queued, and a stopped timer is not served later.
#include "core/timer_service.h"

#include "core/messages.h"

struct MsgPort* timerPort = nullptr;
ULONG timerSignal = 0;
struct TimeRequest* timerRequests[TIMER_COUNT] = {};

namespace {

// Requests 1 and 2 are copies of the request that opened the device.
TimeRequest requestCopies[TIMER_COUNT - 1];
bool deviceOpen = false;

void MakeIdle(TimeRequest* request) {
    if (!IExec->CheckIO(&request->tr_node)) IExec->AbortIO(&request->tr_node);
    IExec->WaitIO(&request->tr_node);
}

}  // namespace

BOOL OpenTimer() {
    timerPort = IExec->CreateMsgPort();
    if (!timerPort) return FALSE;
    timerSignal = 1UL << timerPort->mp_SigBit;
    timerRequests[0] = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(timerPort, sizeof(TimeRequest)));
    if (!timerRequests[0]) return FALSE;
    if (IExec->OpenDevice(TIMERNAME, UNIT_VBLANK, &timerRequests[0]->tr_node, 0) != 0) return FALSE;
    deviceOpen = true;
    for (LONG i = 1; i < TIMER_COUNT; ++i) {
        requestCopies[i - 1] = *timerRequests[0];
        timerRequests[i] = &requestCopies[i - 1];
    }
    return TRUE;
}

void StartTimer(LONG request, ULONG seconds) {
    TimeRequest* timer = timerRequests[request];
    if (!timer || !deviceOpen) return;
    MakeIdle(timer);
    timer->tr_time.tv_secs = seconds;
    timer->tr_time.tv_micro = 0;
    timer->tr_node.io_Command = TR_ADDREQUEST;
    IExec->SendIO(&timer->tr_node);
}

void StopTimer(LONG request) {
    TimeRequest* timer = timerRequests[request];
    if (timer && deviceOpen) MakeIdle(timer);
}

void CloseTimer() {
    if (deviceOpen) {
        for (LONG i = 0; i < TIMER_COUNT; ++i) StopTimer(i);
        IExec->CloseDevice(&timerRequests[0]->tr_node);
        deviceOpen = false;
    }
    DeletePort(timerPort);
    IExec->DeleteIORequest(timerRequests[0] ? &timerRequests[0]->tr_node : nullptr);
    timerPort = nullptr;
    timerSignal = 0;
    for (auto*& timer : timerRequests) timer = nullptr;
}
