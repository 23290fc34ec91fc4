// amigaguide.library: a document shown in the viewer until it is closed,
// by the caller's task or by a viewer process of its own.
#include "amigaguide/amigaguide_library.h"

#include <algorithm>
#include <new>
#include <string>

#include "amigaguide/guide_files.h"
#include "amigaguide/guide_viewer.h"
#include "dos/dos_calls.h"
#include "exec/kernel.h"
#include "intuition/intuition_platform.h"
#include "platform/amigaguide.h"

namespace guide {

namespace {

// The handle of a document shown. A viewer shown by the caller's task is
// closed by the time the caller has the handle, which then holds nothing
// (no port). An asynchronous viewer runs on a process of its own, which
// puts `shutdown` at `port` (the caller's) as it ends.
struct Context {
    MsgPort* port = nullptr;
    std::string path;
    Screen* screen = nullptr;
    std::string node;
    LONG line = 0;
    AmigaGuideMsg shutdown{};
    // Under Forbid: the viewer's process while it runs, and the caller's
    // wish that it close.
    Task* viewer = nullptr;
    bool stopWanted = false;
    bool ended = false;  // the caller has taken `shutdown`; caller only
};

std::string DrawerOfLock(BPTR lock) {
    char name[1024] = "";
    if (lock == ZERO || !dos::calls::NameFromLock(nullptr, lock, name, sizeof name)) return "";
    return name;
}

Screen* ScreenFor(const NewAmigaGuide* nag) {
    if (nag->nag_Screen != nullptr) return nag->nag_Screen;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Screen* named = nag->nag_PubScreen != nullptr ? intui::FindScreen(nag->nag_PubScreen) : nullptr;
    return named != nullptr ? named : intui::DefaultScreen();
}

// A context for the document `nag` names, found and with its screen; NULL
// with IoErr set when there is none.
Context* ContextFor(const NewAmigaGuide* nag) {
    if (nag == nullptr || nag->nag_Name == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_REQUIRED_ARG_MISSING);
        return nullptr;
    }
    std::string drawer = DrawerOfLock(nag->nag_Lock);
    if (nag->nag_Lock != ZERO && drawer.empty()) return nullptr;  // IoErr from NameFromLock
    std::string path = FindGuideFile(drawer, nag->nag_Name);
    if (path.empty()) return nullptr;
    Screen* screen = ScreenFor(nag);
    if (screen == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_OBJECT_NOT_FOUND);
        return nullptr;
    }
    auto* context = new (std::nothrow) Context;
    if (context == nullptr) {
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return nullptr;
    }
    context->path = path;
    context->screen = screen;
    context->node = nag->nag_Node != nullptr ? nag->nag_Node : "";
    context->line = std::max<LONG>(nag->nag_Line, 0);
    return context;
}

// The viewer is made of GadTools gadgets: the library stays open meanwhile.
bool Show(const Context* context, ULONG stop) {
    Library* gadTools = IExec->OpenLibrary("gadtools.library", 0);
    bool shown = gadTools != nullptr && RunViewer(context->path, context->screen, context->node, context->line, stop);
    if (gadTools == nullptr) dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
    IExec->CloseLibrary(gadTools);
    return shown;
}

AMIGAGUIDECONTEXT OpenAmigaGuideA(AmigaGuideIFace*, NewAmigaGuide* nag, const TagItem*) {
    Context* context = ContextFor(nag);
    if (context != nullptr && !Show(context, 0)) {
        delete context;
        return nullptr;
    }
    return context;
}

// The viewer's process: shows the document until the user closes it or
// the caller wants it closed (CTRL-C), then tells the caller.
LONG ViewerProcess() {
    Task* self = IExec->FindTask(nullptr);
    auto* context = static_cast<Context*>(self->tc_UserData);
    IExec->Forbid();
    context->viewer = self;
    bool stop = context->stopWanted;
    IExec->Permit();
    if (!stop) Show(context, SIGBREAKF_CTRL_C);
    context->shutdown.agm_Type = ShutdownMsgID;
    IExec->Forbid();
    context->viewer = nullptr;
    IExec->PutMsg(context->port, &context->shutdown.agm_Msg);
    IExec->Permit();
    return 0;
}

AMIGAGUIDECONTEXT OpenAmigaGuideAsyncA(AmigaGuideIFace*, NewAmigaGuide* nag, const TagItem*) {
    Context* context = ContextFor(nag);
    if (context == nullptr) return nullptr;
    context->port = IExec->CreateMsgPort();
    const TagItem tags[] = {{NP_Entry, reinterpret_cast<uintptr_t>(&ViewerProcess)},
                            {NP_Name, reinterpret_cast<uintptr_t>("AmigaGuide")},
                            {NP_UserData, reinterpret_cast<uintptr_t>(context)},
                            {TAG_DONE, 0}};
    if (context->port == nullptr || dos::calls::CreateNewProc(nullptr, tags) == nullptr) {
        IExec->DeleteMsgPort(context->port);
        delete context;
        dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
        return nullptr;
    }
    return context;
}

ULONG AmigaGuideSignal(AmigaGuideIFace*, AMIGAGUIDECONTEXT handle) {
    auto* context = static_cast<Context*>(handle);
    return context != nullptr && context->port != nullptr ? 1UL << context->port->mp_SigBit : 0;
}

AmigaGuideMsg* GetAmigaGuideMsg(AmigaGuideIFace*, AMIGAGUIDECONTEXT handle) {
    auto* context = static_cast<Context*>(handle);
    if (context == nullptr || context->port == nullptr) return nullptr;
    Message* message = IExec->GetMsg(context->port);
    if (message == &context->shutdown.agm_Msg) context->ended = true;
    return reinterpret_cast<AmigaGuideMsg*>(message);
}

// The messages come from the library's own records: nothing waits for them.
void ReplyAmigaGuideMsg(AmigaGuideIFace*, AmigaGuideMsg*) {}

void CloseAmigaGuide(AmigaGuideIFace* self, AMIGAGUIDECONTEXT handle) {
    auto* context = static_cast<Context*>(handle);
    if (context == nullptr) return;
    if (context->port != nullptr) {
        IExec->Forbid();
        context->stopWanted = true;
        if (context->viewer != nullptr) IExec->Signal(context->viewer, SIGBREAKF_CTRL_C);
        IExec->Permit();
        while (!context->ended) {
            IExec->WaitPort(context->port);
            GetAmigaGuideMsg(self, handle);
        }
        IExec->DeleteMsgPort(context->port);
    }
    delete context;
}

}  // namespace

Library* CreateAmigaGuideLibrary() {
    // In the order of AmigaGuideIFace.
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(OpenAmigaGuideA),
        kernel::Vector(CloseAmigaGuide),
        kernel::Vector(OpenAmigaGuideAsyncA),
        kernel::Vector(AmigaGuideSignal),
        kernel::Vector(GetAmigaGuideMsg),
        kernel::Vector(ReplyAmigaGuideMsg),
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("amigaguide.library", 40, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyAmigaGuideLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace guide
