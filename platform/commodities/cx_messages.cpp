// Messages of the library. The reply port is a PA_SOFTINT port: ReplyMsg
// runs FreeReplied at once, under the kernel lock, so a replied message
// lives no longer than the reply. The messages not yet replied are kept in
// a set (kernel lock held), so that shutdown frees them wherever they sit.
#include "commodities/cx_messages.h"

#include <new>
#include <unordered_set>

#include "exec/kernel.h"

namespace cx {

namespace {

MsgPort replyPort;
Interrupt freeReplied;
std::unordered_set<CxMsg*> outstanding;  // kernel lock held

void FreeReplied(APTR) {
    while (Message* m = IExec->GetMsg(&replyPort)) {
        auto* message = reinterpret_cast<CxMsg*>(m);
        outstanding.erase(message);
        delete message;
    }
}

bool Send(MsgPort* port, ULONG type, LONG id, const InputEvent* event) {
    if (port == nullptr || !kernel::AllocationAllowed()) return false;
    auto* message = new (std::nothrow) CxMsg{};
    if (message == nullptr) return false;
    message->cxm_Message.mn_ReplyPort = &replyPort;
    message->cxm_Message.mn_Length = sizeof(CxMsg);
    message->cxm_Type = type;
    message->cxm_ID = id;
    if (event != nullptr) {
        message->cxm_Event = *event;
        message->cxm_Event.ie_NextEvent = nullptr;
    }
    kernel::KernelLock lock;
    outstanding.insert(message);
    IExec->PutMsg(port, &message->cxm_Message);
    return true;
}

}  // namespace

void BootMessages() {
    replyPort = MsgPort{};
    replyPort.mp_Node.ln_Type = NT_MSGPORT;
    replyPort.mp_Flags = PA_SOFTINT;
    freeReplied = Interrupt{};
    freeReplied.is_Code = FreeReplied;
    replyPort.mp_SigTask = &freeReplied;
    IExec->NewList(&replyPort.mp_MsgList);
}

void ShutdownMessages() {
    kernel::KernelLock lock;
    for (CxMsg* message : outstanding) delete message;
    outstanding.clear();
}

bool SendEvent(MsgPort* port, LONG id, const InputEvent& event) {
    return Send(port, CXM_IEVENT, id, &event);
}

bool SendCommand(MsgPort* port, LONG command) {
    return Send(port, CXM_COMMAND, command, nullptr);
}

ULONG MessageType(const CxMsg* message) {
    return message != nullptr ? message->cxm_Type : 0;
}

LONG MessageID(const CxMsg* message) {
    return message != nullptr ? message->cxm_ID : 0;
}

InputEvent* MessageData(const CxMsg* message) {
    if (message == nullptr || message->cxm_Type != CXM_IEVENT) return nullptr;
    return const_cast<InputEvent*>(&message->cxm_Event);
}

}  // namespace cx
