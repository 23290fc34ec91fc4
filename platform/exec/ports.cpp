// Message ports: a message list and the task to signal when a message
// arrives. PutMsg and ReplyMsg mark the message's node type, so a receiver
// tells a new message (NT_MESSAGE) from a returning one (NT_REPLYMSG).
#include "exec/exec_calls.h"
#include "exec/kernel.h"

namespace exec {

namespace {

void Arrive(MsgPort* port, Message* message) {
    AddTail(&port->mp_MsgList, &message->mn_Node);
    if (!port->mp_SigTask) return;
    switch (port->mp_Flags & PF_ACTION) {
        case PA_SIGNAL:
            kernel::SignalLocked(static_cast<Task*>(port->mp_SigTask), 1UL << port->mp_SigBit);
            break;
        case PA_SOFTINT: {
            auto* interrupt = static_cast<Interrupt*>(port->mp_SigTask);
            interrupt->is_Code(interrupt->is_Data);
            break;
        }
    }
}

}  // namespace

MsgPort* CreateMsgPort() {
    auto* port = static_cast<MsgPort*>(AllocMem(sizeof(MsgPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!port) return nullptr;
    BYTE bit = AllocSignal(-1);
    if (bit < 0) {
        FreeMem(port, sizeof(MsgPort));
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = static_cast<UBYTE>(bit);
    port->mp_SigTask = kernel::CurrentTask();
    NewList(&port->mp_MsgList);
    return port;
}

// As FreeSignal, this frees the port's signal only for its own task: the
// task that made a port deletes it.
void DeleteMsgPort(MsgPort* port) {
    if (!port) return;
    if ((port->mp_Flags & PF_ACTION) == PA_SIGNAL && port->mp_SigTask == kernel::CurrentTask()) {
        FreeSignal(port->mp_SigBit);
    }
    FreeMem(port, sizeof(MsgPort));
}

void AddPort(MsgPort* port) {
    kernel::KernelLock lock;
    port->mp_Node.ln_Type = NT_MSGPORT;
    NewList(&port->mp_MsgList);
    Enqueue(&SysBase->PortList, &port->mp_Node);
}

void RemPort(MsgPort* port) {
    kernel::KernelLock lock;
    Remove(&port->mp_Node);
}

MsgPort* FindPort(CONST_STRPTR name) {
    kernel::KernelLock lock;
    return reinterpret_cast<MsgPort*>(FindName(&SysBase->PortList, name));
}

void PutMsg(MsgPort* port, Message* message) {
    kernel::KernelLock lock;
    message->mn_Node.ln_Type = NT_MESSAGE;
    Arrive(port, message);
}

Message* GetMsg(MsgPort* port) {
    kernel::KernelLock lock;
    return reinterpret_cast<Message*>(RemHead(&port->mp_MsgList));
}

void ReplyMsg(Message* message) {
    kernel::KernelLock lock;
    MsgPort* port = message->mn_ReplyPort;
    if (!port) {
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    message->mn_Node.ln_Type = NT_REPLYMSG;
    Arrive(port, message);
}

Message* WaitPort(MsgPort* port) {
    kernel::KernelLock lock;
    while (IsListEmpty(&port->mp_MsgList)) kernel::WaitLocked(lock, 1UL << port->mp_SigBit);
    return reinterpret_cast<Message*>(port->mp_MsgList.lh_Head);
}

}  // namespace exec
