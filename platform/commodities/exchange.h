// The library's state: every object that exists, and the brokers in the
// order they see events. One mutex guards it all; the input handler holds
// it while it routes an event and sends, so an object is never deleted
// under a routing. The lock is taken before the kernel lock (sending takes
// that one), never inside it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/commodities.h"

struct CxObj {
    ULONG type = CX_INVALID;
    LONG error = 0;  // COERR_*
    bool active = true;
    CxObj* parent = nullptr;
    std::vector<CxObj*> children;  // brokers and filters: their list, in order

    // CX_BROKER
    std::string name, title, descr;
    WORD unique = 0;
    WORD flags = 0;
    BYTE pri = 0;

    // CX_BROKER (commands) and CX_SEND (events)
    MsgPort* port = nullptr;
    // CX_SEND
    LONG id = 0;

    // CX_FILTER: no expression when the text was NULL or did not parse
    bool hasExpression = false;
    IX expression{};
};

namespace cx {

struct Exchange {
    std::mutex mutex;
    std::unordered_map<const CxObj*, std::unique_ptr<CxObj>> objects;
    std::vector<CxObj*> brokers;  // highest priority first; equal ones as they came

    // Whether `object` is one of ours (callers may pass what they deleted).
    bool Known(const CxObj* object) const { return object != nullptr && objects.count(object) != 0; }
};

Exchange& TheExchange();
// Frees every object (shutdown).
void ForgetObjects();

// Tells the brokers that asked for it (COF_LIST_CHG), but `changed`, that
// the list changed. Mutex held.
void ListChanged(const CxObj* changed);

}  // namespace cx
