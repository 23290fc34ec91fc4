// commodities.library: the calls, and the library's life. Its input handler
// joins the chain when the library is made (its first open) and leaves at
// shutdown, after the input task has ended; objects and messages left then
// are freed with it.
#include "commodities/commodities_library.h"

#include "commodities/broker_list.h"
#include "commodities/cx_messages.h"
#include "commodities/cx_objects.h"
#include "commodities/exchange.h"
#include "commodities/input_description.h"
#include "commodities/input_routing.h"
#include "exec/kernel.h"

namespace cx {

namespace {

constexpr UWORD kVersion = 53;
constexpr UWORD kRevision = 1;

LONG ParseIX(CONST_STRPTR description, IX* ix) {
    return ix != nullptr && ParseDescription(description, ix) ? 0 : -1;
}

BOOL MatchIX(const InputEvent* event, const IX* ix) {
    return MatchExpression(event, ix) ? TRUE : FALSE;
}

template <auto F>
APTR Call() {
    return kernel::Method<CommoditiesIFace, F>();
}

}  // namespace

Library* CreateCommoditiesLibrary() {
    // In the order of CommoditiesIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        Call<MakeBroker>(),
        Call<MakeObject>(),
        Call<Attach>(),
        Call<ObjectError>(),
        Call<ClearObjectError>(),
        Call<Activate>(),
        Call<ObjectType>(),
        Call<DeleteObject>(),
        Call<DeleteObjectAll>(),
        Call<MessageType>(),
        Call<MessageID>(),
        Call<MessageData>(),
        Call<ParseIX>(),
        Call<MatchIX>(),
        Call<CopyBrokers>(),
        Call<FreeBrokers>(),
        Call<CommandBroker>(),
        kernel::VectorsEnd(),
    };
    Library* library =
        kernel::MakeLibrary("commodities.library", kVersion, kRevision, sizeof(Library), {{"main", vectors}});
    if (library == nullptr) return nullptr;
    BootMessages();
    InstallInputHandler();
    return library;
}

void DestroyCommoditiesLibrary(Library* library) {
    RemoveInputHandler();
    ForgetObjects();
    ShutdownMessages();
    IExec->DeleteLibrary(library);
}

}  // namespace cx
