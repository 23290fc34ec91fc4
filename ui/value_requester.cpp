// RequestValue: a small window centred over the main window with one
// input field, Continue and Cancel, for a text or a number.
//
// Design notes. The window is Editing (the field is active and takes the
// keys; Return only leaves it, Esc leaves it and goes on as a key) or
// Choosing (the keys work the buttons: Return is Continue, Esc is Cancel,
// each firing on its release). A click into the field goes back to
// Editing. Continue or Cancel, by click or key, ends it, and so does the
// main window closing. Meanwhile the main window's messages are served too, so
// that it redraws (the busy state keeps its gadgets and keys blocked), and
// what the program serves behind every requester.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/utility.h"
#include "ui/button_keys.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/window_events.h"

namespace {

constexpr LONG kFieldChars = 30;
constexpr char kReturn = 13;
constexpr char kEsc = 27;

UWORD checkerboard[] = {0xAAAA, 0x5555};

// The background of the input window, copied into each area the layer
// needs filled.
uintptr_t BackFillValueWindow(Hook* hook, APTR object, APTR message) {
    auto* rp = static_cast<RastPort*>(object);
    auto* fill = static_cast<BackFillMessage*>(message);
    const Rectangle& r = fill->Bounds;
    IGraphics->BltBitMap(static_cast<BitMap*>(hook->h_Data), fill->OffsetX, fill->OffsetY, rp->BitMap, r.MinX, r.MinY,
                         r.MaxX - r.MinX + 1, r.MaxY - r.MinY + 1, 0xC0, 0xFF, nullptr);
    return 0;
}

Hook valueBackFill = {{nullptr, nullptr}, BackFillValueWindow, nullptr, nullptr};

// What one run of the window works with.
struct ValueWindow {
    Window* window;
    Gadget* field;
    Gadget* continueButton;
    Gadget* cancelButton;
    Gadget* held;
    enum { Open, Accepted, Cancelled } state;
};
ValueWindow* running = nullptr;  // for the buttons' key action

void Fire(Gadget* button, char) {
    running->state = button == running->continueButton ? ValueWindow::Accepted : ValueWindow::Cancelled;
}

void ServeKey(ValueWindow* v, UWORD code, UWORD qualifier) {
    char c = ButtonKeyCharacter(v->window, &v->held, code, qualifier);
    if (!c) return;
    Gadget* target = c == kReturn ? v->continueButton : c == kEsc ? v->cancelButton : nullptr;
    running = v;
    PressOrReleaseButton(v->window, &v->held, target, code, c, Fire);
}

void ServeMessages(ValueWindow* v) {
    while (v->state == ValueWindow::Open) {
        IntuiMessage* msg = IGadTools->GT_GetIMsg(v->window->UserPort);
        if (!msg) return;
        ULONG cls = msg->Class;
        UWORD code = msg->Code, qualifier = msg->Qualifier;
        auto* gadget = static_cast<Gadget*>(msg->IAddress);
        IGadTools->GT_ReplyIMsg(msg);
        switch (cls) {
            case IDCMP_GADGETUP:
                // Return in the field only leaves it.
                if (gadget == v->continueButton) v->state = ValueWindow::Accepted;
                if (gadget == v->cancelButton) v->state = ValueWindow::Cancelled;
                break;
            case IDCMP_RAWKEY:
                ServeKey(v, code, qualifier);
                break;
            case IDCMP_REFRESHWINDOW:
                IGadTools->GT_BeginRefresh(v->window);
                IGadTools->GT_EndRefresh(v->window, TRUE);
                break;
            default:
                break;
        }
    }
}

// The window's background: a checkerboard of SHINEPEN with a recessed
// frame where the field sits, and the prompt above it, `promptRoom` high.
// Drawn through measurePort, whose pen and pattern are put back afterwards.
void DrawBackground(BitMap* background, LONG width, LONG height, CONST_STRPTR prompt, LONG promptRoom) {
    RastPort* rp = &measurePort;
    UBYTE pen = rp->FgPen;
    rp->BitMap = background;
    IGraphics->SetAPen(rp, drawInfo->dri_Pens[SHINEPEN]);
    SetAfPt(rp, checkerboard, 1);
    IGraphics->RectFill(rp, 0, 0, width - 1, height - 1);
    SetAfPt(rp, nullptr, 0);
    if (prompt) {
        LONG room = kFieldChars * charWidth + 4 * hSpace + 2;
        IGraphics->SetAPen(rp, drawInfo->dri_Pens[TEXTPEN]);
        IGraphics->SetDrMd(rp, JAM1);
        IGraphics->Move(rp, mainWindow->BorderLeft + hSpace, mainWindow->BorderTop + vSpace + rp->TxBaseline);
        IGraphics->Text(rp, prompt, FitText(rp, prompt, static_cast<ULONG>(room), fontHeight));
    }
    IGraphics->SetAPen(rp, pen);
    if (APTR frame = IIntuition->NewObject(nullptr, "frameiclass", IA_Left, mainWindow->BorderLeft + hSpace, IA_Top,
                                           mainWindow->BorderTop + vSpace + promptRoom, IA_Width,
                                           kFieldChars * charWidth + 4 * hSpace + 2, IA_Height,
                                           4 * vSpace + fontHeight + 2, IA_Recessed, TRUE, TAG_DONE)) {
        IIntuition->DrawImageState(rp, static_cast<Image*>(frame), 0, 0, IDS_NORMAL, drawInfo);
        IIntuition->DisposeObject(frame);
    }
    rp->BitMap = nullptr;
}

// The field's text or number into `value`; FALSE when it counts as no change.
BOOL TakeValue(Gadget* field, APTR value, BOOL numeric) {
    if (numeric) {
        LONG number = 0;
        IGadTools->GT_GetGadgetAttrs(field, nullptr, nullptr, GTIN_Number, &number, TAG_DONE);
        *static_cast<LONG*>(value) = number;
        return TRUE;
    }
    CONST_STRPTR text = nullptr;
    IGadTools->GT_GetGadgetAttrs(field, nullptr, nullptr, GTST_String, &text, TAG_DONE);
    if (!text || IUtility->Stricmp(text, static_cast<CONST_STRPTR>(value)) == 0) return FALSE;
    std::strcpy(static_cast<STRPTR>(value), text);
    return TRUE;
}

}  // namespace

LONG RequestValue(CONST_STRPTR title, APTR value, LONG maxChars, BOOL numeric, CONST_STRPTR prompt) {
    if (!mainWindow) return 0;
    Gadget* gadgets = nullptr;
    Gadget* previous = IGadTools->CreateContext(&gadgets);
    if (!previous) return 0;
    Screen* screen = windowScreen;
    LONG w = kFieldChars * charWidth + 2 * hSpace;
    LONG h = fontHeight + 2 * vSpace;
    LONG promptRoom = prompt ? fontHeight + vSpace : 0;  // a line above the field says what it wants
    NewGadget ng{};
    ng.ng_LeftEdge = static_cast<WORD>(screen->WBorLeft + 2 * hSpace + 1);
    ng.ng_TopEdge = static_cast<WORD>(mainWindow->BorderTop + 2 * vSpace + 1 + promptRoom);
    ng.ng_Width = static_cast<WORD>(w);
    ng.ng_Height = static_cast<WORD>(h);
    ng.ng_TextAttr = &gadgetTextAttr;
    ng.ng_VisualInfo = visualInfo;
    ValueWindow v{};
    v.field = numeric
                  ? IGadTools->CreateGadget(INTEGER_KIND, previous, &ng, GTIN_Number, *static_cast<LONG*>(value),
                                            GTIN_MaxChars, maxChars, STRINGA_Justification, GACT_STRINGCENTER, TAG_DONE)
                  : IGadTools->CreateGadget(STRING_KIND, previous, &ng, GTST_String, value, GTST_MaxChars, maxChars,
                                            STRINGA_Justification, GACT_STRINGCENTER, TAG_DONE);
    LONG rowWidth = w + 2 * hSpace + 2;
    LONG buttonWidth = (w + hSpace + 2) / 2;
    TextAttr bold = gadgetTextAttr;
    bold.ta_Style |= FSF_BOLD;
    ng.ng_LeftEdge = static_cast<WORD>(screen->WBorLeft + hSpace);
    ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + h + 2 * vSpace + 1);
    ng.ng_Width = static_cast<WORD>(buttonWidth);
    ng.ng_GadgetText = GetString(MSG_CONTINUE);
    ng.ng_TextAttr = &bold;
    v.continueButton = IGadTools->CreateGadget(BUTTON_KIND, v.field, &ng, TAG_DONE);
    ng.ng_LeftEdge = static_cast<WORD>(ng.ng_LeftEdge + rowWidth - buttonWidth);
    ng.ng_GadgetText = GetString(MSG_CANCEL);
    ng.ng_TextAttr = &gadgetTextAttr;
    v.cancelButton = IGadTools->CreateGadget(BUTTON_KIND, v.continueButton, &ng, TAG_DONE);
    if (!v.cancelButton) {
        IGadTools->FreeGadgets(gadgets);
        return 0;
    }
    LONG width = rowWidth + 2 * hSpace + screen->WBorLeft + screen->WBorRight;
    LONG height = ng.ng_TopEdge + h + vSpace + screen->WBorBottom;
    BitMap* background = IGraphics->AllocBitMap(width, height, IGraphics->GetBitMapAttr(screen->BitMap, BMA_DEPTH),
                                                BMF_MINPLANES, screen->BitMap);
    if (!background) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        IGadTools->FreeGadgets(gadgets);
        return 0;
    }
    DrawBackground(background, width, height, prompt, promptRoom);
    valueBackFill.h_Data = background;
    v.window = IIntuition->OpenWindowTags(
        WA_Title, title, WA_Left, mainWindow->LeftEdge + (mainWindow->Width - width) / 2, WA_Top,
        mainWindow->TopEdge + (mainWindow->Height - height) / 2, WA_Width, width, WA_Height, height, WA_Flags,
        WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIMPLE_REFRESH | WFLG_ACTIVATE | WFLG_RMBTRAP, WA_IDCMP,
        IDCMP_REFRESHWINDOW | IDCMP_GADGETUP | IDCMP_RAWKEY, WA_PubScreen, screen, WA_BackFill, &valueBackFill,
        WA_Gadgets, gadgets, TAG_DONE);
    if (!v.window) {
        IGraphics->FreeBitMap(background);
        IGadTools->FreeGadgets(gadgets);
        return 0;
    }
    BusyOn(FALSE);
    IGadTools->GT_RefreshWindow(v.window, nullptr);
    IIntuition->ActivateGadget(v.field, v.window, nullptr);
    ULONG valueSignal = 1UL << v.window->UserPort->mp_SigBit;
    v.state = ValueWindow::Open;
    while (v.state == ValueWindow::Open) {
        ULONG received = IExec->Wait(valueSignal | windowSignal | BehindRequesterSignals());
        if (received & windowSignal) HandleWindowEvents();
        ServeBehindRequester(received, title);
        // The main window's close gadget still works: without the window
        // the input window has nothing to stand over.
        if (!mainWindow) v.state = ValueWindow::Cancelled;
        ServeMessages(&v);
    }
    LONG result = v.state == ValueWindow::Accepted && TakeValue(v.field, value, numeric) ? 1 : 0;
    IIntuition->CloseWindow(v.window);
    BusyOff();
    IGraphics->FreeBitMap(background);
    IGadTools->FreeGadgets(gadgets);
    return result;
}
