// BUTTON_KIND: a push button that reports IDCMP_GADGETUP when the mouse
// button is released over it. Its look, and that of a cycle gadget, is an
// image of a private class hung on GadgetRender and SelectRender, so that
// a program can draw the gadget pressed or released itself (keyboard
// feedback) with DrawImageState in IDS_SELECTED or IDS_NORMAL.
#include <cstring>

#include "gadtools/gt_gadget.h"

namespace gadtools {

namespace {

// Draws the face shared by button and cycle gadgets and tracks the mouse for a button. Each such
// gadget gets one image object that points back to it, so a draw through Render and a draw by the
// program both reach ImageDispatch, which takes its colours from the image state. Input changes
// GFLG_SELECTED through Show, and Render turns that flag into the image state. MakeFaceImageClass
// must have succeeded before InitFaceImage can make an image.
IClass* imageClass = nullptr;

// The image's own data: which button it shows.
struct ButtonImage {
    // Not owned. InitFaceImage sets it right after the object is made, and each draw reads it, so
    // the image must not outlive its gadget.
    GTGadget* owner;
};

// Handles the two draw methods and passes the rest to the superclass. The hook can be cast to the
// class because an IClass begins with its dispatcher hook.
uintptr_t ImageDispatch(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    if (msg->MethodID != IM_DRAW && msg->MethodID != IM_DRAWFRAME) return intui::DoSuperMethodA(cl, object, msg);
    auto* draw = reinterpret_cast<impDraw*>(msg);
    auto* im = static_cast<Image*>(object);
    GTGadget* g = static_cast<ButtonImage*>(INST_DATA(cl, object))->owner;
    // A draw request may come without a DrawInfo; the pens then come from the gadget's visual
    // info.
    const DrawInfo* dri = draw->imp_DrInfo != nullptr ? draw->imp_DrInfo : g->visualInfo->drawInfo;
    bool selected = draw->imp_State == IDS_SELECTED || draw->imp_State == IDS_SELECTEDDISABLED;
    LONG x = draw->imp_Offset.X + im->LeftEdge, y = draw->imp_Offset.Y + im->TopEdge;
    LONG w = im->Width, h = im->Height;
    // A copy, so that the font, pens and modes set here do not leak into the caller's RastPort.
    RastPort rp = *draw->imp_RPort;
    gfx::SetFont(&rp, g->font);
    rp.DrawMode = JAM1;
    rp.AreaPtrn = nullptr;
    rp.LinePtrn = 0xFFFF;
    if (g->kind == CYCLE_KIND) {
        DrawCycleFace(g, &rp, dri, x, y, selected);
        return 1;
    }
    rp.FgPen = Pen(dri, selected ? FILLPEN : BACKGROUNDPEN);
    // Leaves a one-pixel border for the bevel: with x = 10 and w = 80 the fill covers columns 11
    // to 88.
    gfx::RectFill(&rp, x + 1, y + 1, x + w - 2, y + h - 2);
    intui::Bevel(&rp, dri, x, y, w, h, selected);
    LONG tw = gfx::TextLength(&rp, g->label.c_str(), static_cast<ULONG>(g->label.size()));
    rp.FgPen = Pen(dri, selected ? FILLTEXTPEN : TEXTPEN);
    DrawKeyText(&rp, g->label, g->keyIndex, x + (w - tw) / 2, y + (h - rp.TxHeight) / 2 + rp.TxBaseline);
    return 1;
}

void Render(GTGadget* g, RastPort* rp, const DrawInfo* dri) {
    const Gadget& b = g->gadget;
    bool selected = (b.Flags & GFLG_SELECTED) != 0;
    intui::DrawImageState(rp, static_cast<Image*>(g->image), b.LeftEdge, b.TopEdge,
                          selected ? IDS_SELECTED : IDS_NORMAL, dri);
    DrawOutsideLabel(g, rp, dri);
    if (Disabled(g)) Ghost(rp, dri, b.LeftEdge, b.TopEdge, b.Width, b.Height);
}

// Redraws only when the flag really changes, so mouse moves that stay on one side of the edge cost
// no drawing.
void Show(GTGadget* g, bool selected) {
    UWORD before = g->gadget.Flags;
    g->gadget.Flags = static_cast<UWORD>(selected ? before | GFLG_SELECTED : before & ~GFLG_SELECTED);
    if (before != g->gadget.Flags) Redraw(g, g->window);
}

uintptr_t Input(GTGadget* g, gpInput* in, bool first) {
    InputEvent* ie = in->gpi_IEvent;
    if (first) {
        // Without an input event the activation did not come from a click, and there is no button
        // release to wait for.
        if (ie == nullptr) return GMR_NOREUSE;
        Show(g, true);
        return GMR_MEACTIVE;
    }
    if (ie == nullptr || ie->ie_Class != IECLASS_RAWMOUSE) return GMR_MEACTIVE;
    bool inside = Inside(g, in->gpi_Mouse.X, in->gpi_Mouse.Y);
    switch (ie->ie_Code) {
        case SELECTUP:
            *in->gpi_Termination = 0;
            // GMR_VERIFY is what makes Intuition report IDCMP_GADGETUP, so a release outside ends
            // the press silently.
            return inside ? (GMR_NOREUSE | GMR_VERIFY) : GMR_NOREUSE;
        case IECODE_NOBUTTON:
            Show(g, inside);
            return GMR_MEACTIVE;
        case MENUDOWN:
            return GMR_NOREUSE;
        default:
            return GMR_MEACTIVE;
    }
}

// Does the releasing for every way Input can end, which is why Input itself leaves the flag alone
// on SELECTUP and MENUDOWN.
void GoInactive(GTGadget* g) {
    Show(g, false);
}

}  // namespace

const KindOps buttonOps = {Render, Input, GoInactive, nullptr, nullptr, nullptr};

bool MakeFaceImageClass() {
    imageClass = intui::MakeClass(nullptr, "imageclass", nullptr, sizeof(ButtonImage), 0);
    if (imageClass == nullptr) return false;
    imageClass->cl_Dispatcher.h_Entry = ImageDispatch;
    return true;
}

void FreeFaceImageClass() {
    if (imageClass != nullptr && intui::ClassExists(imageClass)) intui::FreeClass(imageClass);
    imageClass = nullptr;
}

bool InitFaceImage(GTGadget* g) {
    if (imageClass == nullptr) return false;
    const TagItem tags[] = {
        {IA_Width, static_cast<uintptr_t>(g->gadget.Width)},
        {IA_Height, static_cast<uintptr_t>(g->gadget.Height)},
        {TAG_DONE, 0},
    };
    APTR image = intui::NewObjectA(imageClass, nullptr, tags);
    if (image == nullptr) return false;
    // Must follow creation at once, since ImageDispatch follows this pointer without a null test.
    static_cast<ButtonImage*>(INST_DATA(imageClass, image))->owner = g;
    g->image = image;
    g->gadget.GadgetRender = image;
    g->gadget.SelectRender = image;
    return true;
}

// DeleteRecord calls this for every kind, so a gadget without an image is normal here.
void FreeFaceImage(GTGadget* g) {
    if (g->image != nullptr) intui::DisposeObject(g->image);
    g->image = nullptr;
}

}  // namespace gadtools
