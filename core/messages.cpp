// Message records, waiting for a reply, and taking a port down.
#include "core/messages.h"

#include "core/memory_pool.h"

struct Message* CreateMessage(struct MsgPort* replyPort, ULONG length) {
    if (length < sizeof(Message) || length > 0xFFFF) return nullptr;
    auto* message = static_cast<Message*>(AllocateMemory(length));
    if (!message) return nullptr;
    message->mn_ReplyPort = replyPort;
    message->mn_Length = static_cast<UWORD>(length);
    return message;
}

namespace {

bool IsQueued(const MsgPort* port, const Message* message) {
    for (const Node* node = port->mp_MsgList.lh_Head; node->ln_Succ; node = node->ln_Succ) {
        if (node == &message->mn_Node) return true;
    }
    return false;
}

}  // namespace

void WaitForReply(struct Message* message) {
    MsgPort* port = message->mn_ReplyPort;
    ULONG signal = 1UL << port->mp_SigBit;
    for (;;) {
        IExec->Forbid();
        bool back = IsQueued(port, message);
        IExec->Permit();
        if (back) break;
        IExec->Wait(signal);
    }
    // Waiting may have used up the port's signal while the reply stays
    // queued; raise it again so that the main loop still serves the port.
    IExec->SetSignal(signal, signal);
}

void DeletePort(struct MsgPort* port) {
    if (!port) return;
    while (Message* message = IExec->GetMsg(port)) {
        if (message->mn_Node.ln_Type == NT_MESSAGE) IExec->ReplyMsg(message);
    }
    IExec->DeleteMsgPort(port);
}
