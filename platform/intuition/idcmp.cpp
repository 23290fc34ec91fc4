// IDCMP: Intuition's messages to a window's UserPort. Every message comes
// back through ReplyMsg to Intuition's reply port, whose owner (the input
// task) frees it; closing a window hands back what its port still holds.
#include <mutex>
#include <set>

#include "intuition/intuition_state.h"

namespace intui {

namespace {

std::mutex outMutex;
std::set<IntuiMessage*> outstanding;
MsgPort* replyPort = nullptr;

}  // namespace

// The time stamp of the input event being served, if any (input_handler.cpp).
extern bool eventTimeValid;
extern PlatformTime eventTime;

MsgPort* ReplyPort() {
    return replyPort;
}
void SetReplyPort(MsgPort* port) {
    replyPort = port;
}

IntuiMessage* SendIDCMP(Window* window, ULONG cls, UWORD code, UWORD qualifier, APTR address) {
    if (window == nullptr || window->UserPort == nullptr || !(window->IDCMPFlags & cls) || replyPort == nullptr)
        return nullptr;
    auto* msg = new IntuiMessage{};
    msg->ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    msg->ExecMessage.mn_ReplyPort = replyPort;
    msg->ExecMessage.mn_Length = sizeof(IntuiMessage);
    msg->Class = cls;
    msg->Code = code;
    msg->Qualifier = qualifier;
    msg->IAddress = address;
    msg->MouseX = window->MouseX;
    msg->MouseY = window->MouseY;
    PlatformTime t = eventTimeValid ? eventTime : ClockNow();
    msg->Seconds = t.seconds;
    msg->Micros = t.micros;
    msg->IDCMPWindow = window;
    {
        std::lock_guard<std::mutex> lock(outMutex);
        outstanding.insert(msg);
    }
    IExec->PutMsg(window->UserPort, &msg->ExecMessage);
    return msg;
}

void PurgeMessages(Window* window) {
    if (window->UserPort == nullptr) return;
    IExec->Forbid();
    List* list = &window->UserPort->mp_MsgList;
    for (Node* n = list->lh_Head; n->ln_Succ != nullptr;) {
        Node* next = n->ln_Succ;
        auto* msg = reinterpret_cast<IntuiMessage*>(n);
        if (msg->IDCMPWindow == window) {
            IExec->Remove(n);
            IExec->ReplyMsg(&msg->ExecMessage);
        }
        n = next;
    }
    IExec->Permit();
}

void CollectReplies() {
    if (replyPort == nullptr) return;
    while (Message* m = IExec->GetMsg(replyPort)) {
        auto* msg = reinterpret_cast<IntuiMessage*>(m);
        {
            std::lock_guard<std::mutex> lock(outMutex);
            outstanding.erase(msg);
        }
        delete msg;
    }
}

bool IsReplied(IntuiMessage* msg) {
    std::lock_guard<std::mutex> lock(outMutex);
    return outstanding.count(msg) == 0;
}

}  // namespace intui
