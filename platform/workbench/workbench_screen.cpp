// The Workbench's screen: opening its windows on it, and closing and
// opening it again around the set-up/clean-up hooks.
//
// Design notes. Open: the screen is there with the backdrop and the drawer
// windows. CloseWorkbenchScreen calls every hook with TryCleanup and then
// Cleanup, closes the Workbench's windows (remembering its drawers) and
// waits for the screen to be free: no other window on it and no lock.
// Then the screen closes (Closed) or, when it is not free in time, the
// windows open again and the hooks hear Setup (still Open, FALSE).
// OpenWorkbenchScreen opens the screen at the size asked, the windows and
// drawers again, and calls the hooks with Setup.
//
// Note: the platform's Workbench gives up at once when other windows stay
// open; this one gives their programs up to two seconds after the hooks,
// since a hook here asks its program by signal to close its window.
#include <algorithm>

#include "display/display_control.h"
#include "dos/dos_calls.h"
#include "intuition/intuition_platform.h"
#include "workbench/app_message.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

const ULONG kFreeWaitTicks = 100;  // two seconds of platform time

bool ScreenFree(Screen* screen) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return screen->FirstWindow == nullptr && !intui::ScreenLocked(screen);
}

bool ScreenThere() {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return intui::FindScreen("Workbench") != nullptr;
}

bool AwaitScreenFree(Screen* screen) {
    for (ULONG waited = 0; !ScreenFree(screen); ++waited) {
        if (waited == kFreeWaitTicks) return false;
        CollectAppReplies();
        dos::calls::Delay(nullptr, 1);
    }
    return true;
}

}  // namespace

void CallSetupHooks(LONG state) {
    std::vector<Hook*> hooks;
    {
        std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
        hooks = Objects().setupHooks;
    }
    SetupCleanupHookMsg msg{sizeof(SetupCleanupHookMsg), state};
    for (Hook* hook : hooks) {
        bool still;
        {
            std::lock_guard<std::recursive_mutex> lock(ObjectsMutex());
            auto& now = Objects().setupHooks;
            still = std::find(now.begin(), now.end(), hook) != now.end();
        }
        if (still) CallHookFunction(hook, nullptr, &msg);
    }
}

bool OpenWorkbenchWindows() {
    Workbench& w = W();
    w.screen = w.intuition->LockPubScreen("Workbench");
    if (w.screen == nullptr) return false;
    w.visualInfo = w.gadtools->GetVisualInfoA(w.screen, nullptr);
    bool ok = w.visualInfo != nullptr && OpenBackdrop();
    if (ok) {
        BuildMenus();
        std::vector<std::string> drawers = std::move(w.drawersToReopen);
        w.drawersToReopen.clear();
        for (const std::string& path : drawers) OpenDrawer(path, "");
    }
    w.intuition->UnlockPubScreen(nullptr, w.screen);
    if (!ok) CloseWorkbenchWindows();
    return ok;
}

void CloseWorkbenchWindows() {
    Workbench& w = W();
    w.press = Press{};
    intui::HideDragImage();
    std::vector<std::string> open;
    for (IconWindow* iw : w.drawers) open.push_back(iw->path);
    CloseAllDrawers();
    w.drawersToReopen = open;
    CloseBackdrop();
    FreeMenus();
    if (w.visualInfo != nullptr) w.gadtools->FreeVisualInfo(w.visualInfo);
    w.visualInfo = nullptr;
    w.screen = nullptr;
}

bool CloseScreenNow(std::string* why) {
    Workbench& w = W();
    if (w.screen == nullptr) {
        *why = "the Workbench screen is closed already";
        return false;
    }
    Screen* screen = w.screen;
    CallSetupHooks(SCHMSTATE_TryCleanup);
    CallSetupHooks(SCHMSTATE_Cleanup);
    CloseWorkbenchWindows();
    if (!AwaitScreenFree(screen)) {
        OpenWorkbenchWindows();
        CallSetupHooks(SCHMSTATE_Setup);
        *why = "other windows stay open on the Workbench screen";
        return false;
    }
    w.closedWidth = screen->Width;
    w.closedHeight = screen->Height;
    intui::CloseScreen(screen);
    host::NotifyDisplayChanged();
    return true;
}

bool OpenScreenNow(LONG width, LONG height, std::string* why) {
    if (W().screen != nullptr) {
        *why = "the Workbench screen is open already";
        return false;
    }
    if (width <= 0 || height <= 0) {
        width = W().closedWidth;
        height = W().closedHeight;
    }
    if (!ScreenThere() && intui::OpenPublicScreen("Workbench", static_cast<UWORD>(width), static_cast<UWORD>(height),
                                                  WBENCHSCREEN) == nullptr) {
        *why = "the Workbench screen cannot open";
        return false;
    }
    host::NotifyDisplayChanged();
    if (!OpenWorkbenchWindows()) {
        *why = "the Workbench's windows cannot open";
        return false;
    }
    CallSetupHooks(SCHMSTATE_Setup);
    return true;
}

}  // namespace wb
