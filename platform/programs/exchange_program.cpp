// The commodities exchange; see exchange_program.h. It runs as a program
// of the machine: it opens its libraries and talks to them through their
// interfaces only, and keeps its state in one record of its own.
//
// The list it shows is a copy (CopyBrokerList), taken again whenever its
// own broker is told that the list changed; the selection follows the
// selected broker's name across copies. Commands go by name
// (BrokerCommand), so a broker that went away meanwhile is no harm.
#include "programs/exchange_program.h"

#include <algorithm>
#include <cstring>

#include "platform/commodities.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "programs/startup_message.h"

namespace programs {

// Opens a window that lists the commodity brokers and passes the user's clicks on as commands to
// the chosen one. ExchangeMain opens the libraries, makes the broker, hands over to RunWindow and
// afterwards undoes everything in reverse order. RunWindow sleeps on two message ports and CTRL-C.
// ServeWindow turns clicks into a selection or a command, and ServeBroker turns broker messages
// into a refresh, a window brought to the front or the end. They share one Exchange record: the
// selected name decides what is shown and commanded, and the done flag ends the loop.
const char* const kExchangeTitle = "Commodities Exchange";

namespace {

// The order counts: entry 0 is Active and entry 1 Inactive, both where ShowSelected sets the cycle
// gadget and where GadgetUp reads its code. The null pointer ends the list.
const char* const activeLabels[] = {"Active", "Inactive", nullptr};
constexpr size_t kLibraries = 4;

// The null defaults matter, since Close and RemoveBroker test them to see how far the start got.
// The broker list has no such default and needs NewList before it is walked or freed.
struct Exchange {
    Library* bases[kLibraries] = {};
    IntuitionIFace* intuition = nullptr;
    GraphicsIFace* graphics = nullptr;
    GadToolsIFace* gadtools = nullptr;
    CommoditiesIFace* cx = nullptr;
    MsgPort* port = nullptr;
    CxObj* broker = nullptr;
    Screen* screen = nullptr;
    APTR visualInfo = nullptr;
    Gadget* gadgetList = nullptr;
    // Indexed by gadget ID; the IDs start at 1, so slot 0 stays null.
    Gadget* gadgets[EXCHANGE_REMOVE + 1] = {};
    Window* window = nullptr;
    List brokers;                     // BrokerCopy records
    TEXT selected[CBD_NAMELEN] = {};  // the selected broker's name; empty for none
    IBox textBox{};                   // where the title and description go
    bool done = false;
};

// Stops at the first failure and leaves what is already open in the record; the caller runs Close
// in either case.
bool Open(Exchange& x) {
    struct {
        const char* name;
        Interface** iface;
    } libraries[kLibraries] = {
        {"intuition.library", reinterpret_cast<Interface**>(&x.intuition)},
        {"graphics.library", reinterpret_cast<Interface**>(&x.graphics)},
        {"gadtools.library", reinterpret_cast<Interface**>(&x.gadtools)},
        {"commodities.library", reinterpret_cast<Interface**>(&x.cx)},
    };
    for (size_t i = 0; i < kLibraries; ++i) {
        x.bases[i] = IExec->OpenLibrary(libraries[i].name, 0);
        if (!x.bases[i]) return false;
        *libraries[i].iface = IExec->GetInterface(x.bases[i], "main", 1, nullptr);
        if (!*libraries[i].iface) return false;
    }
    return true;
}

// Its table must keep the order of the one in Open, because bases and interfaces are paired by
// index. Each interface is dropped before its library closes, and the last opened goes first.
void Close(Exchange& x) {
    Interface* ifaces[kLibraries] = {reinterpret_cast<Interface*>(x.intuition),
                                     reinterpret_cast<Interface*>(x.graphics), reinterpret_cast<Interface*>(x.gadtools),
                                     reinterpret_cast<Interface*>(x.cx)};
    for (size_t i = kLibraries; i-- > 0;) {
        if (ifaces[i]) IExec->DropInterface(ifaces[i]);
        if (x.bases[i]) IExec->CloseLibrary(x.bases[i]);
    }
}

// Its own broker, so that it hears of changes to the list.
bool MakeBroker(Exchange& x) {
    x.port = IExec->CreateMsgPort();
    if (!x.port) return false;
    NewBroker nb{};
    nb.nb_Version = NB_VERSION;
    nb.nb_Name = const_cast<STRPTR>("Exchange");
    nb.nb_Title = const_cast<STRPTR>(kExchangeTitle);
    nb.nb_Descr = const_cast<STRPTR>("Controls the commodities");
    // With these flags a second broker of the same name is refused, so CxBroker returns null, and
    // the running one is told by CXCMD_UNIQUE, which ServeBroker answers by bringing its window
    // forward.
    nb.nb_Unique = NBU_UNIQUE | NBU_NOTIFY;
    nb.nb_Flags = COF_SHOW_HIDE | COF_LIST_CHG;
    nb.nb_Port = x.port;
    x.broker = x.cx->CxBroker(&nb, nullptr);
    if (!x.broker) return false;
    // A new broker starts out inactive, so it has to be switched on.
    x.cx->ActivateCxObj(x.broker, TRUE);
    return true;
}

// The broker goes first so that it can send nothing more to the port; then the waiting messages
// are answered, and only then is the port deleted. Needs the commodities interface, so it must run
// before Close.
void RemoveBroker(Exchange& x) {
    if (x.broker) x.cx->DeleteCxObjAll(x.broker);
    if (x.port) {
        while (Message* m = IExec->GetMsg(x.port)) IExec->ReplyMsg(m);
        IExec->DeleteMsgPort(x.port);
    }
}

BrokerCopy* Selected(Exchange& x) {
    // The list's tail marker has a null ln_Succ, so the loop stops there and an empty list gives
    // no pass at all.
    for (Node* n = x.brokers.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        if (x.selected[0] && std::strcmp(n->ln_Name, x.selected) == 0) return reinterpret_cast<BrokerCopy*>(n);
    }
    return nullptr;
}

// Counts from 0 as the list view does. For a null copy no node matches, and the result ~0 tells
// the list view that nothing is selected.
LONG IndexOf(Exchange& x, const BrokerCopy* copy) {
    LONG index = 0;
    for (Node* n = x.brokers.lh_Head; n->ln_Succ; n = n->ln_Succ, ++index) {
        if (reinterpret_cast<BrokerCopy*>(n) == copy) return index;
    }
    return ~0L;
}

// The selected broker's title and description, and the buttons it allows.
void ShowSelected(Exchange& x) {
    BrokerCopy* copy = Selected(x);
    RastPort* rp = x.window->RPort;
    const IBox& b = x.textBox;
    // EraseRect takes inclusive corners, hence the -1.
    x.graphics->EraseRect(rp, b.Left, b.Top, b.Left + b.Width - 1, b.Top + b.Height - 1);
    x.graphics->SetAPen(rp, 1);
    WORD line = static_cast<WORD>(rp->TxHeight + 4);
    const char* texts[] = {copy ? copy->bc_Title : "", copy ? copy->bc_Descr : ""};
    for (int i = 0; i < 2; ++i) {
        ULONG length = static_cast<ULONG>(std::strlen(texts[i]));
        TextExtent extent;
        // Gives the number of characters that fit the box's width, so a long title is cut off
        // instead of running over the window's edge.
        ULONG fits = x.graphics->TextFit(rp, texts[i], length, &extent, nullptr, 1, static_cast<ULONG>(b.Width),
                                         static_cast<ULONG>(rp->TxHeight + 1));
        // Text draws from the baseline. With a font 8 high and a baseline of 6, the lines are 12
        // apart and start at Top + 6 and Top + 18, within the 24 rows that CreateGadgets reserves.
        x.graphics->Move(rp, b.Left, static_cast<WORD>(b.Top + i * line + rp->TxBaseline));
        x.graphics->Text(rp, texts[i], fits);
    }
    bool showHide = copy && (copy->bc_Flags & COF_SHOW_HIDE);
    x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_SHOW], x.window, nullptr, GA_Disabled, !showHide, TAG_DONE);
    x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_HIDE], x.window, nullptr, GA_Disabled, !showHide, TAG_DONE);
    x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_ACTIVE], x.window, nullptr, GA_Disabled, copy == nullptr,
                                  GTCY_Active, copy && !(copy->bc_Flags & COF_ACTIVE) ? 1 : 0, TAG_DONE);
    x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_REMOVE], x.window, nullptr, GA_Disabled, copy == nullptr,
                                  TAG_DONE);
}

// A new copy of the list in the list view; the selection keeps its name.
void RefreshList(Exchange& x) {
    if (x.window) {
        // The list view must let go of the list before its nodes are freed; ~0 detaches it, and
        // the new list is attached below.
        x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_LIST], x.window, nullptr, GTLV_Labels, ~0UL, TAG_DONE);
    }
    x.cx->FreeBrokerList(&x.brokers);
    x.cx->CopyBrokerList(&x.brokers);
    if (!x.window) return;
    BrokerCopy* copy = Selected(x);
    // The selected broker is gone from the new copy, so its name is forgotten and Command has
    // nothing to send to.
    if (!copy) x.selected[0] = 0;
    x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_LIST], x.window, nullptr, GTLV_Labels, &x.brokers, GTLV_Selected,
                                  IndexOf(x, copy), TAG_DONE);
    ShowSelected(x);
}

LONG TextWidth(Exchange& x, const char* text) {
    return x.graphics->TextLength(&x.screen->RastPort, text, static_cast<ULONG>(std::strlen(text)));
}

// The list view at the left, the texts at its right with the four
// buttons under them, all from the screen's font.
bool CreateGadgets(Exchange& x, WORD& innerWidth, WORD& innerHeight) {
    // Gadget positions count from the window's outer corner and so include the borders, while the
    // inner size returned at the end does not. With a font 8 high, rows are 14, gaps 6 and the
    // list 76 high.
    WORD fontHeight = x.screen->Font->ta_YSize;
    WORD rowHeight = static_cast<WORD>(fontHeight + 6);
    WORD gap = static_cast<WORD>(fontHeight / 2 + 2);
    WORD left = static_cast<WORD>(x.screen->WBorLeft + gap);
    WORD top = static_cast<WORD>(x.screen->WBorTop + fontHeight + 1 + gap);
    LONG listWidth = TextWidth(x, "n") * (CBD_NAMELEN + 2);
    LONG listHeight = (fontHeight + 1) * 8 + 4;
    LONG buttonWidth = 0;
    // "Inactive" stands for the cycle gadget, which has no label of its own in the table below.
    for (const char* label : {"Show", "Hide", "Inactive", "Remove"})
        buttonWidth = std::max(buttonWidth, TextWidth(x, label));
    buttonWidth += 32;
    LONG right = left + listWidth + gap * 2;
    LONG textWidth = std::max(TextWidth(x, "n") * (CBD_TITLELEN - 1), buttonWidth * 2 + gap);

    Gadget* g = x.gadgetList = nullptr;
    // Each CreateGadget call takes the gadget before it and returns null when given null, so one
    // failure carries through to the end and the single test of g there covers them all. What was
    // made hangs on gadgetList, which RunWindow frees.
    g = x.gadtools->CreateContext(&x.gadgetList);
    NewGadget ng{};
    ng.ng_VisualInfo = x.visualInfo;
    ng.ng_TextAttr = x.screen->Font;
    ng.ng_LeftEdge = left;
    ng.ng_TopEdge = top;
    ng.ng_Width = static_cast<WORD>(listWidth);
    ng.ng_Height = static_cast<WORD>(listHeight);
    ng.ng_GadgetID = EXCHANGE_LIST;
    // The list is still empty here; RefreshList fills it once the window is open.
    g = x.gadgets[EXCHANGE_LIST] =
        x.gadtools->CreateGadget(LISTVIEW_KIND, g, &ng, GTLV_Labels, &x.brokers, GTLV_ShowSelected, nullptr, TAG_DONE);
    x.textBox = {static_cast<WORD>(right), top, static_cast<WORD>(textWidth), static_cast<WORD>(2 * (fontHeight + 4))};
    const struct {
        ExchangeGadget id;
        const char* label;
        int column, row;
    } buttons[] = {
        {EXCHANGE_SHOW, "Show", 0, 0},
        {EXCHANGE_HIDE, "Hide", 1, 0},
        {EXCHANGE_ACTIVE, nullptr, 0, 1},
        {EXCHANGE_REMOVE, "Remove", 1, 1},
    };
    LONG buttonsTop = top + x.textBox.Height + gap * 2;
    ng.ng_Width = static_cast<WORD>(buttonWidth);
    ng.ng_Height = rowHeight;
    ng.ng_Flags = PLACETEXT_IN;
    // The same NewGadget serves all buttons, so fields not set here carry over. All start disabled
    // until ShowSelected knows what is selected.
    for (const auto& button : buttons) {
        ng.ng_LeftEdge = static_cast<WORD>(right + button.column * (buttonWidth + gap));
        ng.ng_TopEdge = static_cast<WORD>(buttonsTop + button.row * (rowHeight + gap));
        ng.ng_GadgetText = button.label;
        ng.ng_GadgetID = button.id;
        g = x.gadgets[button.id] =
            button.label
                ? x.gadtools->CreateGadget(BUTTON_KIND, g, &ng, GA_Disabled, TRUE, TAG_DONE)
                : x.gadtools->CreateGadget(CYCLE_KIND, g, &ng, GTCY_Labels, activeLabels, GA_Disabled, TRUE, TAG_DONE);
    }
    innerWidth = static_cast<WORD>(right + std::max(textWidth, buttonWidth * 2 + gap) + gap - x.screen->WBorLeft);
    // The last button leaves its top edge in ng. With a font 8 high it is top + 56, so the buttons
    // end 70 below top; the list's 76 is larger, and with two gaps the height is 88.
    innerHeight = static_cast<WORD>(std::max<LONG>(listHeight, ng.ng_TopEdge + rowHeight - top) + gap * 2);
    return g != nullptr;
}

// Changes nothing in the window itself; the list is copied anew when ServeBroker receives
// CXCMD_LIST_CHG.
void Command(Exchange& x, LONG command) {
    if (x.selected[0]) x.cx->BrokerCommand(x.selected, command);
}

void GadgetUp(Exchange& x, const Gadget* gadget, UWORD code) {
    switch (gadget->GadgetID) {
        case EXCHANGE_LIST: {
            LONG index = 0;
            for (Node* n = x.brokers.lh_Head; n->ln_Succ; n = n->ln_Succ, ++index) {
                // For the list view, code is the index of the clicked entry. At most CBD_NAMELEN -
                // 1 characters are copied, so the last byte keeps its initial zero and the name
                // stays terminated.
                if (index == code) std::strncpy(x.selected, n->ln_Name, CBD_NAMELEN - 1);
            }
            ShowSelected(x);
            break;
        }
        case EXCHANGE_SHOW:
            Command(x, CXCMD_APPEAR);
            break;
        case EXCHANGE_HIDE:
            Command(x, CXCMD_DISAPPEAR);
            break;
        case EXCHANGE_ACTIVE:
            Command(x, code == 0 ? CXCMD_ENABLE : CXCMD_DISABLE);
            break;
        case EXCHANGE_REMOVE:
            Command(x, CXCMD_KILL);
            break;
        default:
            break;
    }
}

void ServeWindow(Exchange& x) {
    // One signal can stand for several messages, so the port is emptied on each call.
    while (IntuiMessage* message = x.gadtools->GT_GetIMsg(x.window->UserPort)) {
        // The fields are copied out first, because the message may not be touched once it is
        // replied to.
        ULONG cls = message->Class;
        UWORD code = message->Code;
        APTR address = message->IAddress;
        x.gadtools->GT_ReplyIMsg(message);
        if (cls == IDCMP_CLOSEWINDOW) x.done = true;
        if (cls == IDCMP_GADGETUP) GadgetUp(x, static_cast<Gadget*>(address), code);
        if (cls == IDCMP_REFRESHWINDOW) {
            x.gadtools->GT_BeginRefresh(x.window);
            x.gadtools->GT_EndRefresh(x.window, TRUE);
            // Drawn after GT_EndRefresh, so the whole text box is redrawn and not just its damaged
            // part.
            ShowSelected(x);
        }
    }
}

void ServeBroker(Exchange& x) {
    // Several changes waiting at once lead to a single new copy, made after the port is empty.
    bool changed = false;
    while (Message* message = IExec->GetMsg(x.port)) {
        auto* cxMessage = reinterpret_cast<CxMsg*>(message);
        ULONG type = x.cx->CxMsgType(cxMessage);
        LONG id = x.cx->CxMsgID(cxMessage);
        IExec->ReplyMsg(message);
        if (type != CXM_COMMAND) continue;
        if (id == CXCMD_LIST_CHG) changed = true;
        // Hide ends the program just as Remove does, so choosing the exchange's own entry and
        // pressing either button closes it through this path.
        if (id == CXCMD_KILL || id == CXCMD_DISAPPEAR) x.done = true;
        if (id == CXCMD_APPEAR || id == CXCMD_UNIQUE) {
            x.intuition->WindowToFront(x.window);
            x.intuition->ActivateWindow(x.window);
        }
    }
    if (changed) RefreshList(x);
}

LONG RunWindow(Exchange& x) {
    x.screen = x.intuition->LockPubScreen(nullptr);
    if (!x.screen) return RETURN_FAIL;
    WORD innerWidth = 0, innerHeight = 0;
    x.visualInfo = x.gadtools->GetVisualInfoA(x.screen, nullptr);
    if (x.visualInfo && CreateGadgets(x, innerWidth, innerHeight)) {
        x.window = x.intuition->OpenWindowTags(
            WA_PubScreen, x.screen, WA_Left, 60, WA_Top, x.screen->BarHeight + 30, WA_InnerWidth, innerWidth,
            WA_InnerHeight, innerHeight, WA_Title, kExchangeTitle, WA_Gadgets, x.gadgetList, WA_Flags,
            WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH, WA_IDCMP,
            IDCMP_CLOSEWINDOW | IDCMP_REFRESHWINDOW | IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS |
                IDCMP_MOUSEMOVE | IDCMP_INTUITICKS,
            TAG_DONE);
    }
    LONG result = RETURN_FAIL;
    if (x.window) {
        x.gadtools->GT_RefreshWindow(x.window, nullptr);
        RefreshList(x);
        ULONG windowSignal = 1UL << x.window->UserPort->mp_SigBit;
        ULONG brokerSignal = 1UL << x.port->mp_SigBit;
        while (!x.done) {
            // Signals that arrive during the work below stay pending, so the next Wait returns at
            // once and no message is missed.
            ULONG received = IExec->Wait(windowSignal | brokerSignal | SIGBREAKF_CTRL_C);
            if (received & SIGBREAKF_CTRL_C) x.done = true;
            if (received & windowSignal) ServeWindow(x);
            if (received & brokerSignal) ServeBroker(x);
        }
        // The list outlives the window and is freed in ExchangeMain, so the gadget is detached
        // from it first.
        x.gadtools->GT_SetGadgetAttrs(x.gadgets[EXCHANGE_LIST], x.window, nullptr, GTLV_Labels, ~0UL, TAG_DONE);
        x.intuition->CloseWindow(x.window);
        x.window = nullptr;
        result = 0;
    }
    // Reached after a failure too; both calls accept null. The window is closed by now, since it
    // uses the gadgets, and the screen is unlocked last because everything above depends on it.
    x.gadtools->FreeGadgets(x.gadgetList);
    x.gadtools->FreeVisualInfo(x.visualInfo);
    x.intuition->UnlockPubScreen(nullptr, x.screen);
    return result;
}

}  // namespace

LONG ExchangeMain() {
    StartupMessage startup;
    Exchange x;
    IExec->NewList(&x.brokers);
    LONG result = RETURN_FAIL;
    // A second exchange ends at once; the first comes to the front.
    if (Open(x) && MakeBroker(x)) result = RunWindow(x);
    // This and RemoveBroker call through the commodities interface, so both come before Close. The
    // list is valid even if no copy was ever taken, thanks to NewList above.
    if (x.cx) x.cx->FreeBrokerList(&x.brokers);
    RemoveBroker(x);
    Close(x);
    return result;
}

}  // namespace programs
