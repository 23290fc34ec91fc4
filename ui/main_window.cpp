// Opening and closing the main window. Opening acquires, in order, the
// file requester, the screen lock, visual and draw info, the layout's
// gadgets, the menus, the iconify button and the window; closing
// releases each of them that exists, so one CloseMainWindow cleans up an
// opening that failed at any step.
#include "ui/main_window.h"

#include <cstring>

#include "core/catalog.h"
#include "core/format_text.h"
#include "core/libraries.h"
#include "core/version.h"
#include "platform/workbench.h"
#include "printing/print_engine.h"
#include "ui/app_presence.h"
#include "ui/iconify_button.h"
#include "ui/job_list.h"
#include "ui/list_drop_zone.h"
#include "ui/menus.h"
#include "ui/requesters.h"

// Builds, shows and tears down the program's one window, keeping its state in globals that other
// parts of the program use. OpenMainWindow brings an existing window to the front, and otherwise
// builds the gadgets and menus before the window, because their imagery needs the screen's visual
// info. CloseMainWindow tests each resource and sets its pointer to NULL, so it can run after a
// partial opening or twice in a row. Position and drawer outlive the window in globals and seed
// the next opening. Other tasks learn about the window through two atomic flags.
struct Window* mainWindow = nullptr;

namespace {

// mainWindow as other tasks may read it: stored with release order by the
// main task, loaded with acquire order.
BOOL windowShown = FALSE;

// Written by the main task, read by the Workbench hook's.
BOOL windowAwaitsScreen = FALSE;

// Call this after mainWindow changes, since both flags are derived from it. An open window also
// ends the wait for a screen, while a closing one leaves that flag as it stands.
void PublishWindowShown() {
    __atomic_store_n(&windowShown, mainWindow ? TRUE : FALSE, __ATOMIC_RELEASE);
    if (mainWindow) __atomic_store_n(&windowAwaitsScreen, FALSE, __ATOMIC_RELEASE);
}

}  // namespace

BOOL MainWindowShown() {
    return __atomic_load_n(&windowShown, __ATOMIC_ACQUIRE);
}

BOOL MainWindowAwaitsScreen() {
    return __atomic_load_n(&windowAwaitsScreen, __ATOMIC_ACQUIRE);
}
struct Screen* windowScreen = nullptr;
APTR visualInfo = nullptr;
struct DrawInfo* drawInfo = nullptr;
struct TextFont* windowFont = nullptr;
struct TextAttr gadgetTextAttr;
struct RastPort measurePort;
struct Gadget* gadgetList = nullptr;
struct Gadget* windowGadgets[GAD_COUNT];
LONG windowWidth = 0;
LONG listHeight = 0;
LONG previousHeight = 0;
// Left, top, width and height of the zoomed window, filled in before each opening.
WORD zoomBox[4];
// Intuition keeps the pointer to a window title and does not copy the text, so this buffer has to
// outlive the window.
char windowTitle[80];
char shortcutKeys[4];
LONG focusIndex = 1;
WORD windowIconified = FALSE;
struct AppWindow* appWindow = nullptr;
WORD gadgetsDetached = FALSE;
ULONG windowSignal = 0;
char rememberedDrawer[REMEMBERED_DRAWER_SIZE];
struct Menu* menuStrip = nullptr;
struct FileRequester* fileRequester = nullptr;
struct Requester busyRequester;

namespace {

// With simple refresh Intuition does not save covered parts of the window, so the program has to
// redraw them on IDCMP_REFRESHWINDOW.
constexpr ULONG kWindowFlags = WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_SIZEBBOTTOM |
                               WFLG_SIMPLE_REFRESH | WFLG_ACTIVATE | WFLG_NEWLOOKMENUS;
constexpr ULONG kWindowIDCMP = IDCMP_SIZEVERIFY | IDCMP_NEWSIZE | IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS |
                               IDCMP_MOUSEMOVE | IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MENUPICK |
                               IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW |
                               IDCMP_INTUITICKS;

// Each translation picks its own letters: the one after the first '_'.
void TakeShortcutKeys() {
    const LONG ids[4] = {MSG_GAD_REMOVE, MSG_GAD_STOP, MSG_GAD_DOWN, MSG_GAD_UP};
    for (int n = 0; n < 4; ++n) {
        // "Re_move" gives 'm'; a label without an underscore gives 0, which means no key. Only A
        // to Z are lowered, to match the lower case that ButtonKeyCharacter delivers.
        CONST_STRPTR mark = std::strchr(GetString(ids[n]), '_');
        char key = mark ? mark[1] : 0;
        shortcutKeys[n] = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
    }
}

// Reads windowScreen, so it may only be called once AcquireScreen has succeeded. Without
// workbench.library, or with one below version 45, the answer is FALSE.
BOOL WorkbenchWindow() {
    return IWorkbench && IWorkbench->Data.LibBase->lib_Version >= 45 && (windowScreen->Flags & WBENCHSCREEN) ? TRUE
                                                                                                             : FALSE;
}

// Falls back from the configured public screen to the default one. On failure, whatever was
// obtained stays in the globals for CloseMainWindow to release.
bool AcquireScreen() {
    windowScreen = IIntuition->LockPubScreen(SettingText(OPT_PUBSCREEN));
    if (!windowScreen) windowScreen = IIntuition->LockPubScreen(nullptr);
    if (!windowScreen) return false;
    visualInfo = IGadTools->GetVisualInfoA(windowScreen, nullptr);
    drawInfo = IIntuition->GetScreenDrawInfo(windowScreen);
    if (!visualInfo || !drawInfo) return false;
    // The font is borrowed from the draw info and never closed here, so it is valid only as long
    // as drawInfo.
    windowFont = drawInfo->dri_Font;
    return true;
}

void NoWindow() {
    ShowMessageId(MSG_NO_WINDOW);
    CloseMainWindow();
}

}  // namespace

void OpenMainWindow() {
    if (windowIconified) {
        windowIconified = FALSE;
        appPresence.DropAppIcon();
    }
    if (mainWindow) {
        IIntuition->WindowToFront(mainWindow);
        IIntuition->ActivateWindow(mainWindow);
        IIntuition->ScreenToFront(mainWindow->WScreen);
        return;
    }
    if (!fileRequester) {
        fileRequester = static_cast<FileRequester*>(
            IAsl->AllocAslRequestTags(ASL_FileRequest, ASLFR_InitialDrawer, rememberedDrawer, TAG_DONE));
        if (!fileRequester) {
            ShowMessageId(MSG_OUT_OF_MEMORY);
            CloseMainWindow();
            return;
        }
    }
    IIntuition->InitRequester(&busyRequester);
    if (!AcquireScreen()) return NoWindow();
    // A screen too small for the window must not shrink the size it comes
    // back at once the screen has room again.
    LONG keptHeight = windowHeight, keptListHeight = listHeight;
    if (!LayoutMainWindow()) {
        windowHeight = keptHeight;
        listHeight = keptListHeight;
        __atomic_store_n(&windowAwaitsScreen, TRUE, __ATOMIC_RELEASE);
        return ShowMessageId(MSG_NO_WINDOW);
    }
    if (!BuildMenus()) {
        ShowMessageId(MSG_NO_MENUS);
        CloseMainWindow();
        return;
    }
    // -1 means that no position is known yet: the window then goes just below the screen's title
    // bar. CloseMainWindow later stores the real edge.
    if (windowTop == -1) windowTop = windowScreen->BarHeight + 1;
    // A position of -1 tells Intuition to zoom the size only and leave the window where it is.
    zoomBox[0] = zoomBox[1] = -1;
    zoomBox[2] = static_cast<WORD>(windowWidth);
    // The height with the list cut down to two text rows and 4 pixels, also used as the minimum
    // height. With a window of 200, a list of 100 and a font of 8 it is 200 - 100 + 16 + 4 = 120.
    zoomBox[3] = static_cast<WORD>(windowHeight - listHeight + 2 * fontHeight + 4);
    RefreshJobList(TRUE);
    FormatText(windowTitle, GetString(MSG_WINDOW_TITLE), SettingText(OPT_CX_POPKEY));
    TakeShortcutKeys();
    if (SettingOn(OPT_ICONIFYGADGET)) CreateIconifyButton(drawInfo);
    // Minimum and maximum width are both windowWidth, so the user can change only the height.
    mainWindow = IIntuition->OpenWindowTags(
        WA_Left, windowLeft, WA_Top, windowTop, WA_Width, windowWidth, WA_Height, windowHeight, WA_MaxWidth,
        windowWidth, WA_MaxHeight, -1, WA_MinWidth, windowWidth, WA_MinHeight, LONG(zoomBox[3]), WA_Zoom, zoomBox,
        WA_Title, windowTitle, WA_ScreenTitle, versionString + 5, WA_PubScreen, windowScreen, WA_Flags, kWindowFlags,
        WA_WBenchWindow, WorkbenchWindow(), WA_IDCMP, kWindowIDCMP, WA_Gadgets, gadgetList, TAG_DONE);
    if (!mainWindow) return NoWindow();
    IGraphics->SetFont(mainWindow->RPort, windowFont);
    if (menuStrip) IIntuition->SetMenuStrip(mainWindow, menuStrip);
    IGadTools->GT_RefreshWindow(mainWindow, nullptr);
    if (iconifyGadget) {
        IIntuition->AddGadget(mainWindow, iconifyGadget, 0);
        // AddGadget only links the button into the window; this call draws it.
        IIntuition->RefreshGList(iconifyGadget, mainWindow, nullptr, 1);
    }
    DrawWindowDecor();
    // The first refresh ran without a window, so UpdateSelection stopped before the Jobs menu.
    // This one resets selectedIndex and thereby makes it set the menu items, which needs the strip
    // attached above.
    RefreshJobList(FALSE);
    UpdateStatus();
    // Without the Workbench's port or the AppWindow the window takes no icons.
    if (appPresence.port) appWindow = IWorkbench->AddAppWindow(1, 0, mainWindow, appPresence.port, TAG_DONE);
    AddListDropZone();
    windowSignal = 1UL << mainWindow->UserPort->mp_SigBit;
    // Comes after the window's fields are filled in, so a task that sees TRUE with acquire order
    // also sees those earlier stores.
    PublishWindowShown();
    IIntuition->ScreenToFront(windowScreen);
}

void CloseMainWindow() {
    if (mainWindow) {
        windowLeft = mainWindow->LeftEdge;
        windowTop = mainWindow->TopEdge;
        if (appWindow) {
            // The zone belongs to the AppWindow and must go first, while appWindow is still valid.
            RemoveListDropZone();
            IWorkbench->RemoveAppWindow(appWindow);
            appWindow = nullptr;
        }
        // The strip must be off the window before the window closes and before FreeMenus releases
        // it.
        IIntuition->ClearMenuStrip(mainWindow);
        IIntuition->CloseWindow(mainWindow);
        mainWindow = nullptr;
        PublishWindowShown();
        windowSignal = 0;
    }
    if (drawInfo) IIntuition->FreeScreenDrawInfo(windowScreen, drawInfo);
    drawInfo = nullptr;
    // These point into gadgetList, which is freed below, so they are cleared along with heldGadget
    // to leave no stale pointers.
    for (Gadget*& gadget : windowGadgets) gadget = nullptr;
    heldGadget = nullptr;
    if (menuStrip) IGadTools->FreeMenus(menuStrip);
    menuStrip = nullptr;
    if (gadgetList) IGadTools->FreeGadgets(gadgetList);
    gadgetList = nullptr;
    // Gadgets and menus were laid out with the visual info, so it goes after them, and the screen
    // lock is given up only after that.
    if (visualInfo) IGadTools->FreeVisualInfo(visualInfo);
    visualInfo = nullptr;
    if (windowScreen) IIntuition->UnlockPubScreen(nullptr, windowScreen);
    windowScreen = nullptr;
    windowFont = nullptr;
    if (fileRequester) {
        // A drawer too long to remember is cut; the requester then starts
        // in the nearest drawer it can find.
        std::strncpy(rememberedDrawer, fileRequester->fr_Drawer ? fileRequester->fr_Drawer : "",
                     REMEMBERED_DRAWER_SIZE - 1);
        // strncpy writes no terminator when the drawer's name fills the space.
        rememberedDrawer[REMEMBERED_DRAWER_SIZE - 1] = 0;
        IAsl->FreeAslRequest(fileRequester);
    }
    fileRequester = nullptr;
    FreeIconifyButton();
}

void ShowWindowTitle() {
    // The -1 tells Intuition to leave the screen title unchanged.
    if (mainWindow) IIntuition->SetWindowTitles(mainWindow, windowTitle, reinterpret_cast<CONST_STRPTR>(-1));
}
