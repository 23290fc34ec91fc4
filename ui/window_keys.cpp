// HandleRawKey: the main window's keys. The raw codes of the table act at
// once; every other key works the buttons (button_keys.h): their letters
// from the catalog's labels and Return on the gadget with the focus.
#include "core/libraries.h"
#include "jobs/selection.h"
#include "platform/gadtools.h"
#include "printing/job_actions.h"
#include "ui/button_keys.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/online_help.h"
#include "ui/window_events.h"

namespace {

constexpr UWORD kCursorUp = 0x4C;
constexpr UWORD kCursorDown = 0x4D;
constexpr UWORD kDel = 0x46;
constexpr UWORD kHelp = 0x5F;
constexpr UWORD kTab = 0x42;
constexpr UWORD kKeyC = 0x33;
constexpr char kReturn = 13;
constexpr char kEsc = 27;
constexpr LONG kFirstFocus = GAD_STATE;
constexpr LONG kLastFocus = GAD_DOWN;

// The buttons of shortcutKeys, in its order.
const WindowGadgetSlot shortcutButtons[] = {GAD_REMOVE, GAD_STOP, GAD_DOWN, GAD_UP};

// Tab steps the focus forward, Shift-Tab back, round the gadgets from
// the cycle to Down, past disabled ones. Remove and the cycle are never
// disabled, so the search ends.
void MoveFocus(UWORD qualifier) {
    DrawFocusFrame(FALSE);
    LONG step = (qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) ? -1 : 1;
    do {
        focusIndex += step;
        if (focusIndex < kFirstFocus) focusIndex = kLastFocus;
        if (focusIndex > kLastFocus) focusIndex = kFirstFocus;
    } while (windowGadgets[focusIndex]->Flags & GFLG_DISABLED);
    DrawFocusFrame(TRUE);
}

// A released key fires its button; Return also switches the focused
// cycle gadget, which a button ignores.
void Fire(Gadget* target, char key) {
    if (key == kReturn) {
        ULONG active = 0;
        if (IGadTools->GT_GetGadgetAttrs(target, mainWindow, nullptr, GTCY_Active, &active, TAG_DONE) == 1)
            IGadTools->GT_SetGadgetAttrs(target, mainWindow, nullptr, GTCY_Active, active ? 0 : 1, TAG_DONE);
    }
    if (auto action = reinterpret_cast<MenuAction>(target->UserData)) action();
}

Gadget* TargetOf(char key) {
    for (size_t n = 0; n < sizeof(shortcutButtons) / sizeof(shortcutButtons[0]); ++n) {
        if (shortcutKeys[n] && key == shortcutKeys[n]) return windowGadgets[shortcutButtons[n]];
    }
    return key == kReturn ? windowGadgets[focusIndex] : nullptr;
}

}  // namespace

void HandleRawKey(UWORD code, UWORD qualifier) {
    switch (code) {
        case kCursorUp:
        case NM_WHEEL_UP:
            if (selectedIndex != 0) selectedIndex -= 1;
            RefreshJobList(FALSE);
            return;
        case kCursorDown:
        case NM_WHEEL_DOWN:
            if (NextJob(selectedJob)) selectedIndex += 1;
            RefreshJobList(FALSE);
            return;
        case kDel:
            if (selectedJob != nextJobMarker) RemoveSelectedJob();
            return;
        case kHelp:
            ShowHelp();
            return;
        case kTab:
            MoveFocus(qualifier);
            return;
        default:
            break;
    }
    if (code == kKeyC && (qualifier & IEQUALIFIER_CONTROL)) {
        menuHandlers[MENU_QUIT]();
        return;
    }
    char key = ButtonKeyCharacter(mainWindow, &heldGadget, code, qualifier);
    if (!key) return;
    if (key == kEsc) {
        // On the press: a release comes here without its press when the
        // press closed another window, the manual's viewer, on top of this.
        if (!(code & IECODE_UP_PREFIX)) CloseMainWindow();
        return;
    }
    PressOrReleaseButton(mainWindow, &heldGadget, TargetOf(key), code, key, Fire);
}
