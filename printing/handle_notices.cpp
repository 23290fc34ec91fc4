// The notice handler of the main process.
#include "printing/handle_notices.h"

#include "capture/interception.h"
#include "core/memory_pool.h"

void HandleNotices() {
    while (Message* message = IExec->GetMsg(notifyPort)) {
        if (message->mn_Node.ln_Type == NT_MESSAGE) {
            IExec->ReplyMsg(message);
        } else {
            FreeMemory(message);
        }
    }
}
