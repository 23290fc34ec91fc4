// amigaguide.library: a document shown in the viewer until it is closed.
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

// The handle of a document that was shown: the viewer is closed by the
// time the caller has it, so it holds nothing.
struct Context {};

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

AMIGAGUIDECONTEXT OpenAmigaGuideA(AmigaGuideIFace*, NewAmigaGuide* nag, const TagItem*) {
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
    // The viewer is made of GadTools gadgets: the library stays open meanwhile.
    Library* gadTools = IExec->OpenLibrary("gadtools.library", 0);
    bool shown = gadTools != nullptr && RunViewer(path, screen, nag->nag_Node != nullptr ? nag->nag_Node : "",
                                                  std::max<LONG>(nag->nag_Line, 0));
    if (gadTools == nullptr) dos::calls::SetIoErr(nullptr, ERROR_NO_FREE_STORE);
    IExec->CloseLibrary(gadTools);
    if (!shown) {
        delete context;
        return nullptr;
    }
    return context;
}

void CloseAmigaGuide(AmigaGuideIFace*, AMIGAGUIDECONTEXT handle) {
    delete static_cast<Context*>(handle);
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
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("amigaguide.library", 40, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyAmigaGuideLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace guide
