// A second copy of the program; see second_copy.h. Everything here lives
// in the copy's own frame: the program's interfaces and records belong to
// the running copy.
#include "program/second_copy.h"

#include <atomic>

#include "platform/commodities.h"
#include "workbench/commodity.h"

namespace {

std::atomic<bool> dataClaimed{false};

// Whether the broker rule refused a broker of the program's name.
bool RunningCopyTold() {
    Library* base = IExec->OpenLibrary("commodities.library", 0);
    if (!base) return false;
    auto* cx = reinterpret_cast<CommoditiesIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    LONG error = CBERR_SYSERR;
    if (cx) {
        NewBroker newBroker{};
        newBroker.nb_Version = NB_VERSION;
        newBroker.nb_Name = const_cast<STRPTR>(brokerName);
        newBroker.nb_Unique = NBU_UNIQUE | NBU_NOTIFY;
        // A broker made after all: the running copy has none to be told with.
        cx->DeleteCxObj(cx->CxBroker(&newBroker, &error));
        IExec->DropInterface(reinterpret_cast<Interface*>(cx));
    }
    IExec->CloseLibrary(base);
    return error == CBERR_DUP;
}

}  // namespace

bool ClaimProgramData() {
    return !dataClaimed.exchange(true);
}

void ReleaseProgramData() {
    dataClaimed = false;
}

LONG RunSecondCopy() {
    auto* self = reinterpret_cast<Process*>(IExec->FindTask(nullptr));
    Message* startup = nullptr;
    if (!self->pr_CLI) {
        IExec->WaitPort(&self->pr_MsgPort);
        startup = IExec->GetMsg(&self->pr_MsgPort);
    }
    LONG result = RunningCopyTold() ? RETURN_OK : RETURN_FAIL;
    if (startup) {
        IExec->Forbid();
        IExec->ReplyMsg(startup);
    }
    return result;
}
