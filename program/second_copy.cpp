// A second copy of the program; see second_copy.h. Everything here lives
// in the copy's own frame: the program's interfaces and records belong to
// the running copy.
#include "program/second_copy.h"

#include <atomic>

#include "core/builtin_texts.h"
#include "core/settings.h"
#include "platform/commodities.h"
#include "program/startup_message.h"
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

// A shell start's arguments, read as the first copy reads its own, so
// that a wrong one is told and fails this copy as it would fail that one.
// The text is the built-in one: the catalog is the running copy's. A
// Workbench start reads the icon the running copy read already.
bool ArgumentsRead() {
    Library* base = IExec->OpenLibrary("dos.library", 0);
    if (!base) return false;
    auto* dos = reinterpret_cast<DOSIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    bool read = false;
    if (dos) {
        intptr_t options[OPT_COUNT] = {};
        RDArgs* result = dos->ReadArgs(settingsTemplate, options, nullptr);
        read = result != nullptr;
        if (read) {
            dos->FreeArgs(result);
        } else {
            dos->PrintFault(dos->IoErr(), builtinTexts[MSG_ARGS_ERROR]);
        }
        IExec->DropInterface(reinterpret_cast<Interface*>(dos));
    }
    IExec->CloseLibrary(base);
    return read;
}

}  // namespace

bool ClaimProgramData() {
    return !dataClaimed.exchange(true);
}

void ReleaseProgramData() {
    dataClaimed = false;
}

LONG RunSecondCopy() {
    Message* startup = TakeStartupMessage();
    bool shellArgumentsRead = startup || ArgumentsRead();
    LONG result = shellArgumentsRead && RunningCopyTold() ? RETURN_OK : RETURN_FAIL;
    ReplyStartupMessage(startup);
    return result;
}
