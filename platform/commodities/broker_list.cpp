// Broker copies for the exchange, and commands sent to brokers by name.
// The copies are the caller's; nothing in them points into the library
// but bc_Port, which is only as good as the broker's owner keeps it.
#include "commodities/broker_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "commodities/cx_messages.h"
#include "commodities/exchange.h"
#include "exec/kernel.h"
#include "utility/latin1_case.h"

namespace cx {

namespace {

void Copy(TEXT* to, size_t size, const std::string& from) {
    size_t n = std::min(from.size(), size - 1);
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

}  // namespace

LONG CopyBrokers(List* list) {
    if (list == nullptr) return 0;
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    LONG count = 0;
    for (const CxObj* b : x.brokers) {
        if (!kernel::AllocationAllowed()) break;
        auto* copy = new (std::nothrow) BrokerCopy{};
        if (copy == nullptr) break;
        Copy(copy->bc_Name, sizeof copy->bc_Name, b->name);
        Copy(copy->bc_Title, sizeof copy->bc_Title, b->title);
        Copy(copy->bc_Descr, sizeof copy->bc_Descr, b->descr);
        copy->bc_Node.ln_Name = copy->bc_Name;
        copy->bc_Node.ln_Pri = b->pri;
        copy->bc_Port = b->port;
        copy->bc_Flags = static_cast<WORD>((b->flags & (COF_SHOW_HIDE | COF_LIST_CHG)) | (b->active ? COF_ACTIVE : 0));
        IExec->AddTail(list, &copy->bc_Node);
        ++count;
    }
    return count;
}

void FreeBrokers(List* list) {
    if (list == nullptr) return;
    while (Node* node = IExec->RemHead(list)) delete reinterpret_cast<BrokerCopy*>(node);
}

LONG CommandBroker(CONST_STRPTR name, LONG command) {
    if (name == nullptr) return CMDE_NOBROKER;
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    LONG result = CMDE_NOBROKER;
    for (const CxObj* b : x.brokers) {
        if (utility::Stricmp(b->name.c_str(), name) != 0) continue;
        if (b->port == nullptr) {
            if (result == CMDE_NOBROKER) result = CMDE_NOPORT;
            continue;
        }
        if (!SendCommand(b->port, command)) return CMDE_NOMEM;
        result = CMDE_OK;
    }
    return result;
}

}  // namespace cx
