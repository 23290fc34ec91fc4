// HandleWindowEvents: the main window's IDCMP messages, each replied
// before it is acted on, so that Intuition never waits for an action.
#include "ui/window_events.h"

#include "core/libraries.h"
#include "jobs/selection.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "printing/printer_command.h"
#include "ui/app_presence.h"
#include "ui/button_keys.h"
#include "ui/job_list.h"
#include "ui/main_window.h"
#include "ui/menus.h"

struct Gadget* heldGadget = nullptr;

namespace {

constexpr LONG kPressedLookTicks = 10;  // a fifth of a second

ULONG lastClickSeconds = 0;
ULONG lastClickMicros = 0;

void CallAction(APTR userData) {
    if (auto action = reinterpret_cast<MenuAction>(userData)) action();
}

// The picks of one menu action, chained by NextSelect. An action may
// rebuild the strip or close the window, so the next pick is read first
// and a closed window ends the chain.
void ServeMenuPicks(UWORD number) {
    while (number != MENUNULL && mainWindow) {
        MenuItem* item = IIntuition->ItemAddress(menuStrip, number);
        if (!item) return;
        UWORD next = item->NextSelect;
        if (MENUNUM(number) == COMMANDS_MENU && ITEMNUM(number) >= FIRST_COMMAND_ITEM) {
            SendPrinterCommand(GTMENUITEM_USERDATA(item));
        } else {
            CallAction(GTMENUITEM_USERDATA(item));
        }
        number = next;
    }
}

// A click in the job list: a double click on the selected entry, where
// the entry is the one shown under the pointer, switches it between Paused
// and Active with a short pressed look of the cycle gadget. The row under
// the pointer counts from the first entry shown, so that a scrolled list
// takes double clicks too.
void ListClicked(UWORD entry, WORD mouseY, ULONG seconds, ULONG micros) {
    ULONG top = 0;
    IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Top, &top, TAG_DONE);
    auto row = static_cast<UWORD>(static_cast<UWORD>(mouseY - listTop - 2) / fontHeight + top);
    if (IIntuition->DoubleClick(lastClickSeconds, lastClickMicros, seconds, micros) && entry == selectedIndex &&
        entry == row) {
        DrawButtonState(mainWindow, stateCycle, TRUE);
        IDOS->Delay(kPressedLookTicks);
        CallAction(stateCycle->UserData);
        lastClickSeconds = lastClickMicros = 0;
        return;
    }
    UpdateSelection();
    lastClickSeconds = seconds;
    lastClickMicros = micros;
}

void Serve(ULONG cls, UWORD code, UWORD qualifier, APTR address, WORD mouseY, ULONG seconds, ULONG micros) {
    switch (cls) {
        case IDCMP_MENUPICK:
            ServeMenuPicks(code);
            break;
        case IDCMP_REFRESHWINDOW:
            IGadTools->GT_BeginRefresh(mainWindow);
            DrawWindowDecor();
            IGadTools->GT_EndRefresh(mainWindow, TRUE);
            break;
        case IDCMP_GADGETUP: {
            auto* gadget = static_cast<Gadget*>(address);
            if (gadget == jobListView) {
                ListClicked(code, mouseY, seconds, micros);
            } else {
                CallAction(gadget->UserData);
            }
            break;
        }
        case IDCMP_NEWSIZE:
            ResizeMainWindow();
            break;
        case IDCMP_RAWKEY:
            HandleRawKey(code, qualifier);
            break;
        case IDCMP_ACTIVEWINDOW:
            DrawFocusFrame(TRUE);
            break;
        case IDCMP_INACTIVEWINDOW:
            DrawFocusFrame(FALSE);
            break;
        case IDCMP_CLOSEWINDOW:
            CloseMainWindow();
            break;
        default:  // mouse buttons and moves, gadget down and ticks serve GadTools alone
            break;
    }
}

}  // namespace

void HandleWindowEvents() {
    while (mainWindow) {
        IntuiMessage* msg = IGadTools->GT_GetIMsg(mainWindow->UserPort);
        if (!msg) return;
        ULONG cls = msg->Class;
        UWORD code = msg->Code, qualifier = msg->Qualifier;
        APTR address = msg->IAddress;
        WORD mouseY = msg->MouseY;
        ULONG seconds = msg->Seconds, micros = msg->Micros;
        if (cls == IDCMP_SIZEVERIFY) {
            // The gadgets stay off while the user resizes; ResizeMainWindow
            // puts them back.
            IIntuition->RemoveGList(mainWindow, gadgetList, -1);
            gadgetsDetached = 1;
        }
        IGadTools->GT_ReplyIMsg(msg);
        Serve(cls, code, qualifier, address, mouseY, seconds, micros);
    }
}

void IconifyWindow() {
    CloseMainWindow();
    windowIconified = 1;
    appPresence.UpdateAppIcon();
}
