/*
 * Runs one timer request from Start to the destructor. After Start, a set request_ means that the
 * request was sent, so Signal, Expired and the destructor test it to know whether there is a timer
 * at all.
 */
#include "intuition/headless_timer.h"

#include <cstring>

#include "display/display.h"

namespace intui {

bool HeadlessTimer::Start(const std::string& announcement, desktop::Priority priority) {
    if (std::strcmp(host::DisplayBackendName(), "headless") != 0) return false;
    desktop::Log(priority, announcement);
    port_ = IExec->CreateMsgPort();
    if (port_ != nullptr) request_ = reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(port_, sizeof(TimeRequest)));
    if (request_ == nullptr || IExec->OpenDevice(TIMERNAME, UNIT_VBLANK, &request_->tr_node, 0) != 0) {
        // The port stays for the destructor to delete.
        if (request_ != nullptr) IExec->DeleteIORequest(&request_->tr_node);
        request_ = nullptr;
        return false;
    }
    request_->tr_node.io_Command = TR_ADDREQUEST;
    request_->tr_time = {host::CurrentDisplayConfig().requesterTimeoutSeconds, 0};
    IExec->SendIO(&request_->tr_node);
    return true;
}

ULONG HeadlessTimer::Signal() const {
    return request_ != nullptr ? 1UL << port_->mp_SigBit : 0;
}

bool HeadlessTimer::Expired() const {
    return request_ != nullptr && IExec->CheckIO(&request_->tr_node) != nullptr;
}

HeadlessTimer::~HeadlessTimer() {
    if (request_ != nullptr) {
        // A request still in flight is aborted, and then waited for in either case: the device
        // must be done with it before it is closed and the memory is freed.
        if (!IExec->CheckIO(&request_->tr_node)) IExec->AbortIO(&request_->tr_node);
        IExec->WaitIO(&request_->tr_node);
        IExec->CloseDevice(&request_->tr_node);
        IExec->DeleteIORequest(&request_->tr_node);
    }
    if (port_ != nullptr) IExec->DeleteMsgPort(port_);
}

}  // namespace intui
