/*
 * Ends the print jobs and requesters the host holds open, on the first call only; the flag that
 * guards this is the one HostShutdownRequested reads.
 */
#include "host/host_shutdown.h"

#include <atomic>

#include "asl/file_requester.h"
#include "host/bridge_print.h"
#include "host/service_notify.h"
#include "intuition/easy_request.h"
#include "platform/host.h"

namespace {

std::atomic<bool> requested{false};

}  // namespace

namespace host {

void BeginHostShutdown() {
    // exchange sets and tests in one step, so of two callers at once only one goes on.
    if (requested.exchange(true)) return;
    NotifyServiceManager("STOPPING=1");
    bridge::StopPrintJobs();
    for (const intui::RequesterInfo& info : intui::ListRequesters()) intui::AnswerRequester(info.id, 0);
    for (const asl::FileRequestInfo& info : asl::ListFileRequests()) asl::CancelFileRequest(info.id);
}

}  // namespace host

BOOL HostShutdownRequested() {
    return requested ? TRUE : FALSE;
}
