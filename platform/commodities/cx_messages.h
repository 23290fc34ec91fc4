// The messages the library sends: CXM_IEVENT to senders' ports and
// CXM_COMMAND to brokers' ports. Each is the library's; its reply comes
// back to the library's reply port, which frees it there and then. One
// never replied (its port went away) is freed at shutdown.
#pragma once

#include "platform/commodities.h"

struct CxMsg {
    Message cxm_Message;   // first: a Message* from GetMsg is a CxMsg*
    ULONG cxm_Type;        // CXM_*
    LONG cxm_ID;           // the sender's id, or the command
    InputEvent cxm_Event;  // CXM_IEVENT: the event, on its own
};

namespace cx {

void BootMessages();
void ShutdownMessages();

// Puts a new message at `port`; false (nothing sent) without memory or port.
bool SendEvent(MsgPort* port, LONG id, const InputEvent& event);
bool SendCommand(MsgPort* port, LONG command);

ULONG MessageType(const CxMsg* message);
LONG MessageID(const CxMsg* message);
InputEvent* MessageData(const CxMsg* message);

}  // namespace cx
