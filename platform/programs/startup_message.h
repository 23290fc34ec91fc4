// A machine program's start-up message from the Workbench: taken when the
// program starts (none when a shell started it) and replied when it ends,
// inside Forbid, so that the Workbench frees the program's segment only
// once the program has really ended.
#pragma once

#include "platform/dos.h"
#include "platform/exec.h"

namespace programs {

class StartupMessage {
public:
    StartupMessage() {
        auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
        if (self->pr_CLI) return;
        IExec->WaitPort(&self->pr_MsgPort);
        message_ = IExec->GetMsg(&self->pr_MsgPort);
    }
    StartupMessage(const StartupMessage&) = delete;
    StartupMessage& operator=(const StartupMessage&) = delete;
    ~StartupMessage() {
        if (message_ == nullptr) return;
        IExec->Forbid();
        IExec->ReplyMsg(message_);
    }

    // Whether the Workbench started the program.
    bool FromWorkbench() const { return message_ != nullptr; }

private:
    Message* message_ = nullptr;
};

}  // namespace programs
