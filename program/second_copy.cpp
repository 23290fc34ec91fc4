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

// Claimed by each copy's main process as it starts: atomic, as two copies
// may start at once.
std::atomic<bool> dataClaimed{false};

// `use` called with the "main" interface of library `name`, opened for
// this call alone; false when the library or its interface is missing.
template <typename Iface, typename Use>
bool WithInterface(CONST_STRPTR name, Use use) {
    Library* base = IExec->OpenLibrary(name, 0);
    if (!base) return false;
    auto* iface = reinterpret_cast<Iface*>(IExec->GetInterface(base, "main", 1, nullptr));
    bool result = false;
    if (iface) {
        result = use(iface);
        IExec->DropInterface(reinterpret_cast<Interface*>(iface));
    }
    IExec->CloseLibrary(base);
    return result;
}

// Whether the broker rule refused a broker of the program's name.
bool RunningCopyTold() {
    return WithInterface<CommoditiesIFace>("commodities.library", [](CommoditiesIFace* cx) {
        NewBroker newBroker{};
        newBroker.nb_Version = NB_VERSION;
        newBroker.nb_Name = const_cast<STRPTR>(brokerName);
        newBroker.nb_Unique = NBU_UNIQUE | NBU_NOTIFY;
        LONG error = CBERR_SYSERR;
        // A broker made after all: the running copy has none to be told with.
        cx->DeleteCxObj(cx->CxBroker(&newBroker, &error));
        return error == CBERR_DUP;
    });
}

// A shell start's arguments, read as the first copy reads its own, so
// that a wrong one is told and fails this copy as it would fail that one.
// The text is the built-in one: the catalog is the running copy's. A
// Workbench start reads the icon the running copy read already.
bool ArgumentsRead() {
    return WithInterface<DOSIFace>("dos.library", [](DOSIFace* dos) {
        intptr_t options[OPT_COUNT] = {};
        RDArgs* result = dos->ReadArgs(settingsTemplate, options, nullptr);
        if (!result) {
            dos->PrintFault(dos->IoErr(), builtinTexts[MSG_ARGS_ERROR]);
            return false;
        }
        dos->FreeArgs(result);
        return true;
    });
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
