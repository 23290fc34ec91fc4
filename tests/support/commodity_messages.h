// Reading what commodities.library sent to a port: every message there,
// read through the library's calls and replied, as a commodity serves its
// port.
#pragma once

#include <vector>

#include "platform/commodities.h"

struct ReceivedCxMessage {
    ULONG type;  // CXM_*
    LONG id;
    // CXM_IEVENT: the event
    UBYTE eventClass;
    UWORD code;
    UWORD qualifier;
};

inline std::vector<ReceivedCxMessage> DrainCxMessages(CommoditiesIFace* cx, MsgPort* port) {
    std::vector<ReceivedCxMessage> out;
    while (auto* m = reinterpret_cast<CxMsg*>(IExec->GetMsg(port))) {
        ReceivedCxMessage r{cx->CxMsgType(m), cx->CxMsgID(m), 0, 0, 0};
        if (const InputEvent* e = cx->CxMsgData(m)) {
            r.eventClass = e->ie_Class;
            r.code = e->ie_Code;
            r.qualifier = e->ie_Qualifier;
        }
        IExec->ReplyMsg(reinterpret_cast<Message*>(m));
        out.push_back(r);
    }
    return out;
}
