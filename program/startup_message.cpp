/*
 * Fetches the launcher's message from the process's own port and later replies it, with null
 * standing for a shell start.
 */
#include "program/startup_message.h"

#include "core/libraries.h"

struct Message* TakeStartupMessage() {
    auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    if (self->pr_CLI) return nullptr;
    // WaitPort only waits and leaves the message queued, so GetMsg must still remove it.
    IExec->WaitPort(&self->pr_MsgPort);
    return IExec->GetMsg(&self->pr_MsgPort);
}

void ReplyStartupMessage(struct Message* message) {
    if (!message) return;
    IExec->Forbid();
    IExec->ReplyMsg(message);
}
