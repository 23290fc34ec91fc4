// Workbench start-up messages: the record that carries one, its argument
// list and the port its reply comes back to.
#include <new>
#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "exec/exec_calls.h"
#include "programs/program_start.h"

namespace programs {

namespace {

struct StartupRecord {
    WBStartup startup;  // first: the message is the record
    MsgPort replyPort;
    std::vector<WBArg> args;
    std::vector<std::string> names;
};

}  // namespace

WBStartup* NewWorkbenchStartup(BPTR drawer, CONST_STRPTR name, const WBArg* extraArgs, LONG extraCount) {
    size_t count = 1 + static_cast<size_t>(extraCount > 0 ? extraCount : 0);
    StartupRecord* record = dos::AllocationAllowed() ? new (std::nothrow) StartupRecord{} : nullptr;
    if (!record) {
        dos::calls::UnLock(nullptr, drawer);
        dos::SetIoErrCode(ERROR_NO_FREE_STORE);
        return nullptr;
    }
    record->names.resize(count);  // sized before wa_Name points into them
    record->args.resize(count);
    record->names[0] = name ? name : "";
    record->args[0].wa_Lock = drawer;
    for (size_t i = 1; i < count; ++i) {
        const WBArg& extra = extraArgs[i - 1];
        record->names[i] = extra.wa_Name ? extra.wa_Name : "";
        record->args[i].wa_Lock = extra.wa_Lock ? dos::calls::DupLock(nullptr, extra.wa_Lock) : ZERO;
    }
    for (size_t i = 0; i < count; ++i) record->args[i].wa_Name = record->names[i].data();

    // Nobody waits at the reply port: the starter takes the message back
    // when the process has ended.
    MsgPort* port = &record->replyPort;
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_IGNORE;
    exec::NewList(&port->mp_MsgList);

    WBStartup* startup = &record->startup;
    startup->sm_Message.mn_Node.ln_Type = NT_MESSAGE;
    startup->sm_Message.mn_ReplyPort = port;
    startup->sm_Message.mn_Length = sizeof(WBStartup);
    startup->sm_NumArgs = static_cast<LONG>(count);
    startup->sm_ArgList = record->args.data();
    return startup;
}

void FreeWorkbenchStartup(WBStartup* startup) {
    if (!startup) return;
    auto* record = reinterpret_cast<StartupRecord*>(startup);
    for (WBArg& arg : record->args) dos::calls::UnLock(nullptr, arg.wa_Lock);
    delete record;
}

}  // namespace programs
