// The window's layout: metrics from the font and the screen's pixel
// aspect, the gadgets in their fixed slots, and the fit rules. A layout
// that does not fit the screen is tried again first with the screen's
// height and then with the system default font; with the default font
// the window does not open at all. A size change lays the window out
// again with the list grown or shrunk by the difference.
#include <cstring>

#include "core/catalog.h"
#include "core/libraries.h"
#include "jobs/selection.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "ui/job_list.h"
#include "ui/job_row.h"
#include "ui/list_drop_zone.h"
#include "ui/main_window.h"
#include "ui/requesters.h"
#include "ui/status_gauge.h"

// ComputeMetrics derives all of these from the font and the screen's aspect except
// sizeImageHeight, which LayoutMainWindow takes from the screen's size image before its first try.
UWORD charWidth, fontHeight, titleFontHeight, hSpace, vSpace, buttonHeight, scrollerWidth, sizeImageHeight;
// Column widths in pixels, without the one-character gaps between columns. DrawWindowDecor places
// the titles by the same numbers, so a change in a width or gap has to be made there too.
UWORD nameWidth, copiesWidth, sizeWidth, dateWidth;
// Set again on each layout try. ListClicked and DrawWindowDecor read them, so both depend on the
// latest layout.
LONG listLeft, listTop, listWidth;

namespace {

// Static because GadTools keeps the pointer to this array instead of copying it, so it has to
// outlive the cycle gadget. Index 0 is Paused and 1 is Active, and a null ends the list.
CONST_STRPTR cycleLabels[3];

UWORD Larger(UWORD a, UWORD b) {
    return a > b ? a : b;
}

// The size gadget's height for this screen; 14 when no image can be made.
UWORD SizeImageHeight() {
    ULONG size = (windowScreen->Flags & SCREENHIRES) ? SYSISIZE_MEDRES : SYSISIZE_LOWRES;
    auto* image = static_cast<Image*>(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, drawInfo, SYSIA_Which,
                                                            SIZEIMAGE, SYSIA_Size, size, TAG_DONE));
    if (!image) return 14;
    UWORD height = static_cast<UWORD>(image->Height);
    IIntuition->DisposeObject(image);
    return height;
}

// Needs windowFont, windowScreen's drawInfo and the catalog in place. With an 8 by 8 font and a
// resolution of 22 by 44, hSpace is 4, vSpace 4 * 22 / 44 = 2, buttonHeight 12 and scrollerWidth 8
// * 44 / 22 = 16.
void ComputeMetrics() {
    charWidth = windowFont->tf_XSize;
    fontHeight = windowFont->tf_YSize;
    titleFontHeight = drawInfo->dri_Font->tf_YSize;
    hSpace = charWidth > 1 ? charWidth / 2 : 2;
    // A zero resolution counts as 1, since both values are used as divisors below.
    UWORD resolutionX = drawInfo->dri_Resolution.X ? drawInfo->dri_Resolution.X : 1;
    UWORD resolutionY = drawInfo->dri_Resolution.Y ? drawInfo->dri_Resolution.Y : 1;
    vSpace = static_cast<UWORD>(hSpace * resolutionX / resolutionY);
    if (vSpace < 2) vSpace = 2;
    buttonHeight = static_cast<UWORD>(fontHeight + 2 * vSpace);
    scrollerWidth = static_cast<UWORD>(fontHeight * resolutionY / resolutionX);
    if (scrollerWidth <= 15) scrollerWidth = 16;
    nameWidth = static_cast<UWORD>((SettingOn(OPT_FULLNAME) ? 29 : 25) * charWidth);
    // The name is shared with the font, not copied, so the font has to stay open while
    // gadgetTextAttr is in use.
    gadgetTextAttr.ta_Name = windowFont->tf_Message.mn_Node.ln_Name;
    gadgetTextAttr.ta_YSize = windowFont->tf_YSize;
    gadgetTextAttr.ta_Style = windowFont->tf_Style;
    gadgetTextAttr.ta_Flags = windowFont->tf_Flags;
    // InitRastPort resets the port's font, so SetFont follows it, and both come before the
    // TextWidth calls below, which measure through this port.
    IGraphics->InitRastPort(&measurePort);
    IGraphics->SetFont(&measurePort, windowFont);
    // Each column is at least as wide as its title, so a long translation widens the list instead
    // of running into the next title.
    copiesWidth = Larger(TextWidth(GetString(MSG_COPIES)), static_cast<UWORD>(3 * charWidth));
    sizeWidth = Larger(TextWidth(GetString(MSG_SIZE)), static_cast<UWORD>(6 * charWidth));
    dateWidth = Larger(TextWidth(GetString(MSG_CREATION_DATE)), static_cast<UWORD>(18 * charWidth));
}

// An open window passes its height change on to the list: from 200 to 248 adds 48. With no window
// and windowHeight 0, the list takes a quarter of the screen in whole rows plus 4 for its border:
// 256 high with an 8 pixel font gives 68. With a height given but no list height, the list gets
// what the other parts leave. Otherwise the list height stays as it was.
void DecideListHeight() {
    if (mainWindow) {
        listHeight += windowHeight - previousHeight;
    } else if (windowHeight == 0) {
        listHeight = (windowScreen->Height / 4) / fontHeight * fontHeight + 4;
    } else if (listHeight == 0) {
        // Has to equal everything LayoutMainWindow adds to listHeight to get windowHeight. The
        // sums look different because one of the three button heights here stands for a fontHeight
        // and two vSpace there.
        LONG rest =
            windowScreen->WBorTop + titleFontHeight + fontHeight + 6 * vSpace + 3 * buttonHeight + sizeImageHeight + 7;
        listHeight = windowHeight - rest;
        // At least two rows stay visible, even if the window then becomes higher than asked for;
        // the fit test in LayoutMainWindow decides about that.
        if (listHeight < 2 * fontHeight + 4) listHeight = 2 * fontHeight + 4;
    }
}

// Gives the cycle gadget an action without arguments. A click, a double click in the list and
// Return on the focused gadget all reach it through UserData.
void ToggleSelectedJob() {
    ToggleJobActive(selectedJob);
}

struct GadgetPlace {
    WindowGadgetSlot slot;
    ULONG kind;
    LONG left, top, width, height;
    LONG label;  // catalog id, 0 none
    // Goes into the gadget's UserData, which the event and key code call as a MenuAction; null
    // does nothing.
    void (*action)();
};

// Creates the gadgets in the fixed order after `context`; FALSE when the
// last one fails, which it does whenever an earlier one failed.
BOOL CreateWindowGadgets(Gadget* context, LONG cycleTop, LONG rowTop) {
    // The right-hand gadgets are placed from the right edge, so rounding only widens the gap in
    // the middle. With listWidth 301 and hSpace 4, the halves are 148 wide with 5 between them,
    // and Up and Down are 72 wide with 4 between them.
    LONG halfWidth = (listWidth - hSpace) / 2;
    LONG quarterWidth = (halfWidth - hSpace) / 2;
    const GadgetPlace places[] = {
        {GAD_JOBLIST, LISTVIEW_KIND, listLeft, listTop, listWidth, listHeight, 0, UpdateSelection},
        {GAD_STATE, CYCLE_KIND, listLeft, cycleTop, halfWidth, buttonHeight, 0, ToggleSelectedJob},
        {GAD_REMOVE, BUTTON_KIND, listLeft, rowTop, halfWidth, buttonHeight, MSG_GAD_REMOVE, RemoveSelectedJob},
        {GAD_UP, BUTTON_KIND, listLeft + listWidth - halfWidth, rowTop, quarterWidth, buttonHeight, MSG_GAD_UP,
         MoveSelectedJobUp},
        {GAD_DOWN, BUTTON_KIND, listLeft + listWidth - quarterWidth, rowTop, quarterWidth, buttonHeight, MSG_GAD_DOWN,
         MoveSelectedJobDown},
        {GAD_STOP, BUTTON_KIND, listLeft + listWidth - halfWidth, cycleTop, halfWidth, buttonHeight, MSG_GAD_STOP,
         HoldCurrentJob},
        {GAD_GAUGE, GENERIC_KIND, listLeft, rowTop + buttonHeight + 2 * vSpace + 2, listWidth, buttonHeight, 0,
         nullptr},
    };
    cycleLabels[0] = GetString(MSG_PAUSED);
    cycleLabels[1] = GetString(MSG_ACTIVE);
    cycleLabels[2] = nullptr;
    // CreateGadget returns null when the previous gadget is null, so one failure runs through the
    // rest of the chain and a single test after the loop is enough.
    Gadget* previous = context;
    for (const GadgetPlace& place : places) {
        NewGadget ng = {};
        ng.ng_LeftEdge = static_cast<WORD>(place.left);
        ng.ng_TopEdge = static_cast<WORD>(place.top);
        ng.ng_Width = static_cast<WORD>(place.width);
        ng.ng_Height = static_cast<WORD>(place.height);
        ng.ng_GadgetText = place.label ? GetString(place.label) : nullptr;
        ng.ng_TextAttr = &gadgetTextAttr;
        ng.ng_VisualInfo = visualInfo;
        ng.ng_UserData = reinterpret_cast<APTR>(place.action);
        ng.ng_Flags = place.kind == CYCLE_KIND ? PLACETEXT_IN : 0;
        switch (place.kind) {
            case LISTVIEW_KIND:
                // GTLV_ShowSelected with null highlights the selected row without a string gadget
                // under the list; jobRowHook draws the rows.
                previous =
                    IGadTools->CreateGadget(LISTVIEW_KIND, previous, &ng, GTLV_ShowSelected, nullptr, GTLV_CallBack,
                                            &jobRowHook, GTLV_ScrollWidth, scrollerWidth, TAG_DONE);
                break;
            case CYCLE_KIND:
                previous = IGadTools->CreateGadget(CYCLE_KIND, previous, &ng, GTCY_Labels, cycleLabels, TAG_DONE);
                break;
            default:
                previous = IGadTools->CreateGadget(place.kind, previous, &ng, GT_Underscore, '_', TAG_DONE);
                break;
        }
        windowGadgets[place.slot] = previous;
    }
    if (!statusGauge) return FALSE;
    MakeStatusGauge(statusGauge);
    return TRUE;
}

// The gadgets must be off the window's list before this. Clearing the slots makes DrawFocusFrame
// do nothing until new gadgets exist.
void FreeWindowGadgets() {
    IGadTools->FreeGadgets(gadgetList);
    gadgetList = nullptr;
    for (Gadget*& gadget : windowGadgets) gadget = nullptr;
}

}  // namespace

// Measures in the font last set on measurePort, so it is valid only after ComputeMetrics has set
// it.
UWORD TextWidth(CONST_STRPTR text) {
    return static_cast<UWORD>(IGraphics->TextLength(&measurePort, text, static_cast<ULONG>(std::strlen(text))));
}

// Returns how many leading characters of the text fit into width by height pixels. TextFit
// requires the extent, which is not used here.
ULONG FitText(struct RastPort* rp, CONST_STRPTR text, ULONG width, ULONG height) {
    TextExtent extent;
    return IGraphics->TextFit(rp, text, static_cast<ULONG>(std::strlen(text)), &extent, nullptr, 1, width, height);
}

// On TRUE the gadgets exist but are not yet attached to a window, and windowWidth and windowHeight
// hold the size they need. On FALSE CloseMainWindow has already run, so a caller must not touch
// mainWindow.
BOOL LayoutMainWindow() {
    sizeImageHeight = SizeImageHeight();
    for (BOOL first = TRUE;; first = FALSE) {
        ComputeMetrics();
        Gadget* context = IGadTools->CreateContext(&gadgetList);
        if (!context) break;
        DecideListHeight();
        // The 3 * charWidth are the gaps between the four columns, the 8 the list's borders.
        listWidth = scrollerWidth + nameWidth + copiesWidth + sizeWidth + dateWidth + 3 * charWidth + 8;
        listLeft = windowScreen->WBorLeft + hSpace;
        // Leaves one text line between the title bar and the list, where DrawWindowDecor writes
        // the column titles.
        listTop = windowScreen->WBorTop + titleFontHeight + vSpace + fontHeight + 5;
        LONG cycleTop = listTop + listHeight + vSpace;
        LONG rowTop = cycleTop + buttonHeight + vSpace;
        if (!CreateWindowGadgets(context, cycleTop, rowTop)) break;
        windowHeight = rowTop + sizeImageHeight + buttonHeight + fontHeight + 5 * vSpace + 2;
        windowWidth = listLeft + listWidth + hSpace + windowScreen->WBorRight;
        if (windowScreen->Width >= windowWidth && windowScreen->Height >= windowHeight) return TRUE;
        FreeWindowGadgets();
        TextFont* defaultFont = IGraphics->DefaultFont();
        // The default font is the last resort, so this also ends the loop after a single try when
        // the window started with it.
        if (windowFont == defaultFont) break;
        if (first) {
            windowHeight = windowScreen->Height;
        } else {
            windowFont = defaultFont;
            // Zero makes DecideListHeight start from a quarter of the screen for a window not yet
            // open.
            windowHeight = 0;
        }
        listHeight = 0;
    }
    CloseMainWindow();
    return FALSE;
}

// Expects an open window. The old height is kept first because DecideListHeight works from the
// difference.
void ResizeMainWindow() {
    previousHeight = windowHeight;
    windowHeight = mainWindow->Height;
    if (windowHeight == previousHeight) {
        // HandleWindowEvents took the gadgets off before the resize; at an unchanged height the
        // same ones go back at the end of the list.
        if (gadgetsDetached) IIntuition->AddGList(mainWindow, gadgetList, static_cast<ULONG>(-1), -1, nullptr);
        gadgetsDetached = FALSE;
        return;
    }
    RemoveListDropZone();
    gadgetsDetached = FALSE;
    IIntuition->RemoveGList(mainWindow, gadgetList, -1);
    FreeWindowGadgets();
    // Erasing stops above the bottom border of the lower of the two heights: from 256 to 200 it
    // uses 200, which spares the new border.
    LONG lower = windowHeight < previousHeight ? windowHeight : previousHeight;
    IGraphics->EraseRect(mainWindow->RPort, mainWindow->BorderLeft, mainWindow->BorderTop,
                         mainWindow->BorderLeft + mainWindow->GZZWidth - 1, lower - mainWindow->BorderBottom - 1);
    if (!LayoutMainWindow()) {
        ShowMessageId(MSG_OUT_OF_MEMORY);
        return;
    }
    AddListDropZone();
    // The new gadgets are attached before they are drawn, and GT_RefreshWindow completes the
    // drawing of GadTools gadgets. The decor follows, since it takes its positions from the new
    // Remove button and list.
    IIntuition->AddGList(mainWindow, gadgetList, static_cast<ULONG>(-1), -1, nullptr);
    IIntuition->RefreshGList(gadgetList, mainWindow, nullptr, -1);
    IGadTools->GT_RefreshWindow(mainWindow, nullptr);
    DrawWindowDecor();
    RefreshJobList(TRUE);
    UpdateSelection();
}
