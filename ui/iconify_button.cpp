// The iconify button. With the title bar image class it is a plain
// "buttongclass" gadget showing the class's iconify image. Without it,
// IconifyButtonClass (a private subclass of "buttongclass") tracks the
// pointer itself: pressed while the pointer is inside, released when it
// leaves, firing only when the button is let go inside the box; it draws a
// bevel with a window symbol and a small icon symbol.
#include "ui/iconify_button.h"

#include "core/libraries.h"
#include "platform/graphics.h"
#include "ui/main_window.h"
#include "ui/window_events.h"

// Makes the window's iconify gadget in one of two ways and frees whatever was made.
// CreateIconifyButton tries the title bar image first and turns to the private class when there is
// no such image. In the private class GFLG_SELECTED links input and drawing: the input methods
// change it through SetSelected, which redraws at once, and RenderButton chooses its pens by it.
// FreeIconifyButton serves both ways, as the pointers of the unused one are still NULL.
struct Gadget* iconifyGadget = nullptr;

namespace {

struct Library* titleBarImageBase = nullptr;
APTR iconifyImage = nullptr;
struct IClass* IconifyButtonClass = nullptr;

// Two open polylines: pen a along the left and top edges, pen b along the
// right and bottom; the box covers bw + 1 by bh + 1 pixels.
void Box(RastPort* rp, ULONG a, ULONG b, LONG bx, LONG by, LONG bw, LONG bh) {
    IGraphics->SetAPen(rp, a);
    IGraphics->Move(rp, bx, by + bh - 1);
    IGraphics->Draw(rp, bx, by);
    IGraphics->Draw(rp, bx + bw - 1, by);
    IGraphics->SetAPen(rp, b);
    IGraphics->Move(rp, bx + bw, by + 1);
    IGraphics->Draw(rp, bx + bw, by + bh);
    IGraphics->Draw(rp, bx + 1, by + bh);
}

uintptr_t RenderButton(Gadget* gadget, gpRender* render) {
    GadgetInfo* info = render->gpr_GInfo;
    RastPort* rp = render->gpr_RPort;
    if (!rp || !info || !info->gi_DrInfo || !info->gi_DrInfo->dri_Pens) return 0;
    const UWORD* pens = info->gi_DrInfo->dri_Pens;
    LONG w = gadget->Width, h = gadget->Height, y = gadget->TopEdge;
    LONG x = gadget->LeftEdge + 1;
    // LeftEdge is then a negative offset from the right edge. In a domain 640 wide, a button 24
    // wide has LeftEdge 3 - 72 = -69, so x is 572 and the dividing line at x - 1 is 571.
    if (gadget->Flags & GFLG_RELRIGHT) x += info->gi_Domain.Width;
    // The inset of the window symbol from top and bottom: a width of 24 gives 3, or 2 when the
    // height is 10 or less.
    LONG m = w / 7 - (h <= 10 ? 1 : 0);
    IGraphics->SetAPen(rp, pens[SHADOWPEN]);
    IGraphics->Move(rp, x - 1, y + 1);
    IGraphics->Draw(rp, x - 1, y + h);
    bool selected = (gadget->Flags & GFLG_SELECTED) != 0;
    // The boxes below all take their pens from a and b, so swapping these two turns the whole
    // picture from raised to pressed.
    ULONG a = pens[selected ? SHADOWPEN : SHINEPEN], b = pens[selected ? SHINEPEN : SHADOWPEN];
    Box(rp, a, b, x, y, w - 2, h);
    Box(rp, b, a, x + 5, y + m, w - 12, h - 2 * m);
    // The icon symbol lies one pixel inside the lower left corner of the window symbol.
    Box(rp, a, b, x + 6, y + h - m - 4, 5, 3);
    return 1;
}

void Redraw(Gadget* gadget, GadgetInfo* info) {
    RastPort* rp = IIntuition->ObtainGIRPort(info);
    if (!rp) return;
    // Sent as a method, so the drawing takes the same path through the dispatcher as Intuition's
    // own refresh.
    IIntuition->IDoMethod(gadget, GM_RENDER, info, rp, GREDRAW_REDRAW);
    IIntuition->ReleaseGIRPort(rp);
}

void SetSelected(Gadget* gadget, GadgetInfo* info, bool selected) {
    if (selected)
        gadget->Flags |= GFLG_SELECTED;
    else
        gadget->Flags &= ~GFLG_SELECTED;
    Redraw(gadget, info);
}

uintptr_t HandleInput(Gadget* gadget, gpInput* input) {
    InputEvent* event = input->gpi_IEvent;
    // Other events, such as timer ticks, leave the button active and unchanged.
    if (!event || event->ie_Class != IECLASS_RAWMOUSE) return GMR_MEACTIVE;
    // The mouse position is relative to the gadget. Y may equal Height because the outer box is
    // drawn one row taller than that.
    bool inside = input->gpi_Mouse.X >= 0 && input->gpi_Mouse.X < gadget->Width && input->gpi_Mouse.Y >= 0 &&
                  input->gpi_Mouse.Y <= gadget->Height;
    bool selected = (gadget->Flags & GFLG_SELECTED) != 0;
    switch (event->ie_Code) {
        case SELECTUP:
            // GMR_VERIFY makes Intuition report the gadget as released, which is what fires it; a
            // release outside ends the input without that report.
            return inside ? GMR_NOREUSE | GMR_VERIFY : GMR_REUSE;
        case IECODE_NOBUTTON:
            // Redraws when the pointer crosses the edge, not at every move.
            if (inside != selected) SetSelected(gadget, input->gpi_GInfo, inside);
            return GMR_MEACTIVE;
        case MENUDOWN:
            // The menu button cancels the press, and GMR_REUSE hands the event back so that the
            // menu can still open.
            return GMR_REUSE;
        default:
            return GMR_MEACTIVE;
    }
}

bool MakeTitleBarButton(DrawInfo* drawInfo) {
    titleBarImageBase = IExec->OpenLibrary("images/titlebar.image", 40);
    iconifyImage =
        IIntuition->NewObject(nullptr, "tbiclass", SYSIA_Which, ICONIFYIMAGE, SYSIA_DrawInfo, drawInfo, TAG_DONE);
    // The image decides, not the library's base: without it the caller falls back to the private
    // class.
    if (!iconifyImage) return false;
    WORD width = static_cast<Image*>(iconifyImage)->Width;
    iconifyGadget = static_cast<Gadget*>(IIntuition->NewObject(
        nullptr, "buttongclass", GA_TopBorder, TRUE, GA_RelRight, 4 - 3 * width, GA_Width, width, GA_Height,
        windowScreen->BarHeight, GA_RelVerify, TRUE, GA_UserData, IconifyWindow, GA_Image, iconifyImage, TAG_DONE));
    return true;
}

void MakePrivateButton(DrawInfo* drawInfo) {
    IconifyButtonClass = IIntuition->MakeClass(nullptr, "buttongclass", nullptr, 0, 0);
    if (!IconifyButtonClass) return;
    // Set before the first object is made, since NewObject already calls the dispatcher.
    IconifyButtonClass->cl_Dispatcher.h_Entry = IconifyButtonDispatch;
    ULONG size = (windowScreen->Flags & SCREENHIRES) ? SYSISIZE_MEDRES : SYSISIZE_LOWRES;
    // This depth image is made for its width alone, to match the screen's own title bar gadgets,
    // and is disposed of below.
    auto* depth = static_cast<Image*>(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, drawInfo, SYSIA_Which,
                                                            DEPTHIMAGE, SYSIA_Size, size, TAG_DONE));
    // The class stays behind without a gadget until FreeIconifyButton frees it.
    if (!depth) return;
    WORD width = depth->Width;
    iconifyGadget = static_cast<Gadget*>(IIntuition->NewObject(
        IconifyButtonClass, nullptr, GA_TopBorder, TRUE, GA_RelRight, 3 - 3 * width, GA_Width, width, GA_Height,
        windowScreen->BarHeight, GA_RelVerify, TRUE, GA_UserData, IconifyWindow, TAG_DONE));
    IIntuition->DisposeObject(depth);
}

}  // namespace

// Intuition calls the input methods in its own input context, so nothing here may wait.
uintptr_t IconifyButtonDispatch(struct Hook* hook, APTR object, APTR message) {
    auto* gadget = static_cast<Gadget*>(object);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case GM_HITTEST:
            return GMR_GADGETHIT;
        case GM_RENDER:
            RenderButton(gadget, static_cast<gpRender*>(message));
            return 0;
        case GM_GOACTIVE: {
            auto* input = static_cast<gpInput*>(message);
            // Without an input event the gadget was activated by a program and not by the mouse,
            // so it declines.
            if (!input->gpi_IEvent) return GMR_NOREUSE;
            SetSelected(gadget, input->gpi_GInfo, true);
            return GMR_MEACTIVE;
        }
        case GM_HANDLEINPUT:
            return HandleInput(gadget, static_cast<gpInput*>(message));
        case GM_GOINACTIVE:
            // Reached however the input ended, so the button does not stay drawn pressed.
            SetSelected(gadget, static_cast<gpGoInactive*>(message)->gpgi_GInfo, false);
            return 0;
        default:
            // A class begins with its dispatcher hook, so the hook's address is also the class
            // whose superclass is wanted.
            return IIntuition->IDoSuperMethodA(reinterpret_cast<IClass*>(hook), object, msg);
    }
}

void CreateIconifyButton(struct DrawInfo* drawInfo) {
    if (!MakeTitleBarButton(drawInfo)) MakePrivateButton(drawInfo);
}

// The gadget must be off the window's list before this call. It goes before the image it shows,
// and a class can be freed only once its objects are gone. The library closes last because the
// image's class belongs to it.
void FreeIconifyButton() {
    IIntuition->DisposeObject(iconifyGadget);
    iconifyGadget = nullptr;
    IIntuition->DisposeObject(iconifyImage);
    iconifyImage = nullptr;
    if (IconifyButtonClass) IIntuition->FreeClass(IconifyButtonClass);
    IconifyButtonClass = nullptr;
    if (titleBarImageBase) IExec->CloseLibrary(titleBarImageBase);
    titleBarImageBase = nullptr;
}
