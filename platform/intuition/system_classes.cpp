// The system's BOOPSI classes: gadgetclass and buttongclass, imageclass,
// frameiclass and sysiclass (the images of the window frame and the
// arrows of scrollers); propgclass lives in prop_class.cpp.
#include <cstring>

#include "intuition/intuition_state.h"
#include "utility/tag_lists.h"

namespace intui {

namespace {

// gadget must stay the first member, since object pointers are cast straight to Gadget and, in
// ButtonDispatcher, to GadgetData. label is borrowed from the caller's tag, so the text must
// outlive its use here.
struct GadgetData {
    Gadget gadget;
    CONST_STRPTR label;
};

// image must stay first, because the dispatchers for images, frames and system images cast the
// object itself to Image.
struct ImageData {
    Image image;
    UWORD fgPen, bgPen;
};

struct FrameData {
    bool recessed;
    bool edgesOnly;
};

// drawInfo is kept for draw messages that bring none of their own, so it must stay valid as long
// as the image may be drawn.
struct SysData {
    ULONG which;
    ULONG size;
    DrawInfo* drawInfo;
};

// ---------------------------------------------------------------- gadgetclass

void SetGadgetFlag(Gadget* g, bool on, UWORD flag, bool activation) {
    // Flags and Activation are separate words with their own meanings for the same bits, so the
    // caller must say which one the flag belongs to.
    UWORD& field = activation ? g->Activation : g->Flags;
    field = static_cast<UWORD>(on ? field | flag : field & ~flag);
}

// Used for both creation and later changes. Tags are applied in list order, so of two that set the
// same field the later one wins; fields without a tag keep their value.
void ApplyGadgetTags(GadgetData* d, const TagItem* tags) {
    Gadget* g = &d->gadget;
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        // Narrowed to 16 bits for positions and sizes. Pointers and switches must be read from
        // ti_Data itself, or their upper bits would be lost.
        WORD v = static_cast<WORD>(t->ti_Data);
        switch (t->ti_Tag) {
            case GA_Left:
                g->LeftEdge = v;
                // Absolute and relative positions share one field, and the flag says how to read
                // it. Without clearing it, a plain left edge of 10 would still be counted from the
                // right side in GadgetBoxIn.
                g->Flags &= ~GFLG_RELRIGHT;
                break;
            case GA_RelRight:
                g->LeftEdge = v;
                g->Flags |= GFLG_RELRIGHT;
                break;
            case GA_Top:
                g->TopEdge = v;
                g->Flags &= ~GFLG_RELBOTTOM;
                break;
            case GA_RelBottom:
                g->TopEdge = v;
                g->Flags |= GFLG_RELBOTTOM;
                break;
            case GA_Width:
                g->Width = v;
                g->Flags &= ~GFLG_RELWIDTH;
                break;
            case GA_RelWidth:
                g->Width = v;
                g->Flags |= GFLG_RELWIDTH;
                break;
            case GA_Height:
                g->Height = v;
                g->Flags &= ~GFLG_RELHEIGHT;
                break;
            case GA_RelHeight:
                g->Height = v;
                g->Flags |= GFLG_RELHEIGHT;
                break;
            case GA_Text:
                // Keeps the pointer and does not copy the text; RenderButton reads it again at
                // each drawing without an image.
                d->label = reinterpret_cast<CONST_STRPTR>(t->ti_Data);
                break;
            case GA_Image:
                g->GadgetRender = reinterpret_cast<APTR>(t->ti_Data);
                // The flag follows the pointer, so a null image clears it, and RenderButton goes
                // back to drawing a bevel and label.
                SetGadgetFlag(g, t->ti_Data != 0, GFLG_GADGIMAGE, false);
                break;
            case GA_SelectRender:
                g->SelectRender = reinterpret_cast<APTR>(t->ti_Data);
                break;
            case GA_Disabled:
                SetGadgetFlag(g, t->ti_Data != 0, GFLG_DISABLED, false);
                break;
            case GA_Selected:
                SetGadgetFlag(g, t->ti_Data != 0, GFLG_SELECTED, false);
                break;
            case GA_ID:
                g->GadgetID = static_cast<UWORD>(t->ti_Data);
                break;
            case GA_UserData:
                g->UserData = reinterpret_cast<APTR>(t->ti_Data);
                break;
            case GA_SpecialInfo:
                g->SpecialInfo = reinterpret_cast<APTR>(t->ti_Data);
                break;
            case GA_Immediate:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_IMMEDIATE, true);
                break;
            case GA_RelVerify:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_RELVERIFY, true);
                break;
            case GA_FollowMouse:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_FOLLOWMOUSE, true);
                break;
            case GA_EndGadget:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_ENDGADGET, true);
                break;
            case GA_ToggleSelect:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_TOGGLESELECT, true);
                break;
            case GA_TopBorder:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_TOPBORDER, true);
                break;
            case GA_BottomBorder:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_BOTTOMBORDER, true);
                break;
            case GA_LeftBorder:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_LEFTBORDER, true);
                break;
            case GA_RightBorder:
                SetGadgetFlag(g, t->ti_Data != 0, GACT_RIGHTBORDER, true);
                break;
            case GA_Previous:
                // Hooks this gadget behind the given one, so a list can be built while its gadgets
                // are created. The former NextGadget of that gadget is overwritten; a null value
                // links nothing.
                if (auto* prev = reinterpret_cast<Gadget*>(t->ti_Data)) prev->NextGadget = g;
                break;
            default:
                break;
        }
    }
}

// The hook is the start of the class structure, which is why it can be cast to IClass. Methods and
// attributes not handled here go on to the superclass.
uintptr_t GadgetDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            // For OM_NEW the object argument is the class being instantiated, perhaps a subclass
            // such as buttongclass, and not yet an object.
            auto* trueClass = static_cast<IClass*>(object);
            // The superclass has to run first, since it supplies the object that INST_DATA needs.
            // A null result ends creation before any field is touched.
            APTR o = reinterpret_cast<APTR>(DoSuperMethodA(cl, object, msg));
            if (o == nullptr) return 0;
            auto* d = static_cast<GadgetData*>(INST_DATA(cl, o));
            d->gadget.GadgetType = GTYP_CUSTOMGADGET;
            // Stores the class of the finished object and not cl, so a button carries buttongclass
            // here although this code runs for gadgetclass.
            d->gadget.MutualExclude = reinterpret_cast<uintptr_t>(trueClass);
            ApplyGadgetTags(d, reinterpret_cast<opSet*>(msg)->ops_AttrList);
            return reinterpret_cast<uintptr_t>(o);
        }
        case OM_SET:
        case OM_UPDATE:
            // Returns 1 even if no value changed, and draws nothing itself; ButtonDispatcher adds
            // the redraw for buttons.
            ApplyGadgetTags(static_cast<GadgetData*>(INST_DATA(cl, object)),
                            reinterpret_cast<opSet*>(msg)->ops_AttrList);
            return 1;
        case OM_GET: {
            auto* get = reinterpret_cast<opGet*>(msg);
            Gadget* g = &static_cast<GadgetData*>(INST_DATA(cl, object))->gadget;
            switch (get->opg_AttrID) {
                // Both tags give the stored number, not a resolved position: a gadget set with
                // GA_RelRight of -15 answers -15 to either, converted to ULONG. GadgetBoxIn does
                // the resolving.
                case GA_Left:
                case GA_RelRight:
                    *get->opg_Storage = static_cast<ULONG>(g->LeftEdge);
                    return 1;
                case GA_Top:
                case GA_RelBottom:
                    *get->opg_Storage = static_cast<ULONG>(g->TopEdge);
                    return 1;
                case GA_Width:
                    *get->opg_Storage = static_cast<ULONG>(g->Width);
                    return 1;
                case GA_Height:
                    *get->opg_Storage = static_cast<ULONG>(g->Height);
                    return 1;
                case GA_Disabled:
                    *get->opg_Storage = (g->Flags & GFLG_DISABLED) != 0;
                    return 1;
                case GA_Selected:
                    *get->opg_Storage = (g->Flags & GFLG_SELECTED) != 0;
                    return 1;
                case GA_ID:
                    *get->opg_Storage = g->GadgetID;
                    return 1;
                default:
                    return DoSuperMethodA(cl, object, msg);
            }
        }
        case GM_HITTEST:
            return GMR_GADGETHIT;
        case GM_GOACTIVE:
        // A plain gadget declines to become active; subclasses that want input, such as
        // buttongclass, must answer these methods themselves.
        case GM_HANDLEINPUT:
            return GMR_NOREUSE;
        case GM_RENDER:
        case GM_GOINACTIVE:
            return 0;
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

// ---------------------------------------------------------------- buttongclass

// A push button: its image in the selected or normal state, or a bevel
// with its label centred in it.
void RenderButton(Gadget* g, CONST_STRPTR label, gpRender* msg) {
    // The pens come from the DrawInfo in the gadget info, so nothing can be drawn without it or
    // without a port.
    if (msg->gpr_RPort == nullptr || msg->gpr_GInfo == nullptr) return;
    const DrawInfo* dri = msg->gpr_GInfo->gi_DrInfo;
    IBox b = GadgetBoxIn(g, msg->gpr_GInfo);
    bool selected = (g->Flags & GFLG_SELECTED) != 0;
    RastPort* rp = msg->gpr_RPort;
    if (g->GadgetRender != nullptr) {
        // A selected button without a separate image uses its normal one, yet still asks for
        // IDS_SELECTED, so an image that knows states, such as a frame, can show the change by
        // itself.
        auto* image = static_cast<Image*>(selected && g->SelectRender ? g->SelectRender : g->GadgetRender);
        DrawImageState(rp, image, b.Left, b.Top, selected ? IDS_SELECTED : IDS_NORMAL, dri);
        return;
    }
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.AreaPtrn = nullptr;
    r.FgPen = static_cast<UBYTE>(dri->dri_Pens[selected ? FILLPEN : BACKGROUNDPEN]);
    // Leaves a one-pixel edge for the bevel: a box at 10 with width 20 is filled from 11 to 28.
    gfx::RectFill(&r, b.Left + 1, b.Top + 1, b.Left + b.Width - 2, b.Top + b.Height - 2);
    Bevel(&r, dri, b.Left, b.Top, b.Width, b.Height, selected);
    if (label != nullptr) {
        ULONG len = static_cast<ULONG>(std::strlen(label));
        LONG w = gfx::TextLength(&r, label, len);
        r.FgPen = static_cast<UBYTE>(dri->dri_Pens[selected ? FILLTEXTPEN : TEXTPEN]);
        // Centres the text box, then steps down to the baseline. Width 60 with a 40-pixel label
        // starts 10 in; height 14 with font height 8 and baseline 6 gives 3 + 6 = 9 below the top.
        // A label wider than the button starts left of it.
        gfx::Move(&r, b.Left + (b.Width - w) / 2, b.Top + (b.Height - r.TxHeight) / 2 + r.TxBaseline);
        gfx::Text(&r, label, len);
    }
}

// A press runs through three methods: GM_GOACTIVE highlights the button, GM_HANDLEINPUT follows
// the mouse until a button event ends it, and GM_GOINACTIVE removes the highlight. GFLG_SELECTED
// is the one state they share.
uintptr_t ButtonDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    auto* g = static_cast<Gadget*>(object);
    switch (msg->MethodID) {
        case GM_RENDER: {
            // Casts the object itself, because the label belongs to gadgetclass. INST_DATA with
            // this cl would point to the part for buttongclass, behind GadgetData.
            auto* d = static_cast<GadgetData*>(object);
            RenderButton(g, d->label, reinterpret_cast<gpRender*>(msg));
            return 0;
        }
        case GM_GOACTIVE: {
            auto* in = reinterpret_cast<gpInput*>(msg);
            // Without an input event the activation did not come from the mouse, so there is no
            // press to follow and the button declines.
            if (in->gpi_IEvent == nullptr) return GMR_NOREUSE;
            g->Flags |= GFLG_SELECTED;
            RedrawGadget(object, in->gpi_GInfo);
            return GMR_MEACTIVE;
        }
        case GM_HANDLEINPUT: {
            auto* in = reinterpret_cast<gpInput*>(msg);
            InputEvent* ie = in->gpi_IEvent;
            // Other events, such as keys, are swallowed and leave the button active, so the wait
            // for the mouse button's release goes on.
            if (ie == nullptr || ie->ie_Class != IECLASS_RAWMOUSE) return GMR_MEACTIVE;
            bool inside = in->gpi_Mouse.X >= 0 && in->gpi_Mouse.X < g->Width && in->gpi_Mouse.Y >= 0 &&
                          in->gpi_Mouse.Y < g->Height;
            switch (ie->ie_Code) {
                case SELECTUP:
                    // Releasing inside counts as a click: GMR_VERIFY lets Intuition report it,
                    // with the termination value as its code. Releasing outside ends the press
                    // without a report and gives the event back for reuse.
                    if (inside) {
                        *in->gpi_Termination = 0;
                        return GMR_NOREUSE | GMR_VERIFY;
                    }
                    return GMR_REUSE;
                case IECODE_NOBUTTON:
                    // Redraws just when the pointer crosses the edge, that is when the highlight
                    // no longer agrees with its position; moves that stay on one side cost no
                    // drawing.
                    if (inside != ((g->Flags & GFLG_SELECTED) != 0)) {
                        g->Flags ^= GFLG_SELECTED;
                        RedrawGadget(object, in->gpi_GInfo);
                    }
                    return GMR_MEACTIVE;
                // The menu button cancels the press, and reuse lets the same event go on to open
                // the menu.
                case MENUDOWN:
                    return GMR_REUSE;
                default:
                    return GMR_MEACTIVE;
            }
        }
        case GM_GOINACTIVE:
            // Clearing the highlight here covers the ways a press can end, so the exits in
            // GM_HANDLEINPUT need not do it.
            g->Flags &= ~GFLG_SELECTED;
            RedrawGadget(object, reinterpret_cast<gpGoInactive*>(msg)->gpgi_GInfo);
            return 0;
        case OM_SET:
        case OM_UPDATE: {
            // The superclass stores the new values first, so the redraw below shows them. Without
            // a GadgetInfo there is nowhere to draw, and only the values change.
            uintptr_t r = DoSuperMethodA(cl, object, msg);
            if (GadgetInfo* gi = reinterpret_cast<opSet*>(msg)->ops_GInfo) RedrawGadget(object, gi);
            return r;
        }
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

// ---------------------------------------------------------------- imageclass

void ApplyImageTags(IClass* cl, APTR object, const TagItem* tags) {
    // cl must be the imageclass pointer, also for frame or system images, since INST_DATA uses it
    // to find the ImageData part of the object.
    auto* d = static_cast<ImageData*>(INST_DATA(cl, object));
    const TagItem* state = tags;
    while (const TagItem* t = utility::NextTagItem(&state)) {
        WORD v = static_cast<WORD>(t->ti_Data);
        switch (t->ti_Tag) {
            case IA_Left:
                d->image.LeftEdge = v;
                break;
            case IA_Top:
                d->image.TopEdge = v;
                break;
            case IA_Width:
                d->image.Width = v;
                break;
            case IA_Height:
                d->image.Height = v;
                break;
            case IA_FGPen:
                d->fgPen = static_cast<UWORD>(t->ti_Data);
                break;
            case IA_BGPen:
                d->bgPen = static_cast<UWORD>(t->ti_Data);
                break;
            case IA_Data:
                // Keeps a pointer to the caller's data without copying it, so the data must stay
                // in place while the image uses it.
                d->image.ImageData = reinterpret_cast<UWORD*>(t->ti_Data);
                break;
            default:
                break;
        }
    }
}

uintptr_t ImageDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            APTR o = reinterpret_cast<APTR>(DoSuperMethodA(cl, object, msg));
            if (o == nullptr) return 0;
            auto* d = static_cast<ImageData*>(INST_DATA(cl, o));
            // Marks the structure as a BOOPSI image, so that drawing goes through IM_DRAW instead
            // of reading bit planes. This and the foreground pen are set before the tags, which
            // may replace the pen.
            d->image.Depth = CUSTOMIMAGEDEPTH;
            d->fgPen = 1;
            ApplyImageTags(cl, o, reinterpret_cast<opSet*>(msg)->ops_AttrList);
            return reinterpret_cast<uintptr_t>(o);
        }
        case OM_SET:
        case OM_UPDATE:
            ApplyImageTags(cl, object, reinterpret_cast<opSet*>(msg)->ops_AttrList);
            return 1;
        case OM_GET: {
            auto* get = reinterpret_cast<opGet*>(msg);
            Image* im = &static_cast<ImageData*>(INST_DATA(cl, object))->image;
            switch (get->opg_AttrID) {
                case IA_Left:
                    *get->opg_Storage = static_cast<ULONG>(im->LeftEdge);
                    return 1;
                case IA_Top:
                    *get->opg_Storage = static_cast<ULONG>(im->TopEdge);
                    return 1;
                case IA_Width:
                    *get->opg_Storage = static_cast<ULONG>(im->Width);
                    return 1;
                case IA_Height:
                    *get->opg_Storage = static_cast<ULONG>(im->Height);
                    return 1;
                default:
                    return DoSuperMethodA(cl, object, msg);
            }
        }
        case IM_HITTEST: {
            auto* im = static_cast<Image*>(object);
            auto* p = reinterpret_cast<impDraw*>(msg);  // the point sits where IM_DRAW has its offset
            // The point is relative to the image, so LeftEdge and TopEdge play no part. A width of
            // 16 accepts 0 to 15, and a width of zero accepts nothing.
            return p->imp_Offset.X >= 0 && p->imp_Offset.X < im->Width && p->imp_Offset.Y >= 0 &&
                   p->imp_Offset.Y < im->Height;
        }
        // The base class has no look of its own. frameiclass overrides the first two methods and
        // sysiclass just IM_DRAW, so a framed draw of a system image ends here and returns 0.
        case IM_DRAW:
        case IM_DRAWFRAME:
        case IM_ERASE:
            return 0;
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

// ---------------------------------------------------------------- frameiclass

// A bevelled box; recessed when asked, and inverted in the selected state.
uintptr_t FrameDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW:
        case OM_SET: {
            uintptr_t r = DoSuperMethodA(cl, object, msg);
            // On creation the new object is the superclass's result, because object still holds
            // the class; for OM_SET it is object itself.
            APTR o = msg->MethodID == OM_NEW ? reinterpret_cast<APTR>(r) : object;
            if (o == nullptr) return 0;
            auto* d = static_cast<FrameData*>(INST_DATA(cl, o));
            const TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
            // A missing tag leaves its setting alone, so OM_SET can change one without the other.
            // Size and position tags were already handled by imageclass in the call above.
            if (const TagItem* t = utility::FindTagItem(IA_Recessed, tags)) d->recessed = t->ti_Data != 0;
            if (const TagItem* t = utility::FindTagItem(IA_EdgesOnly, tags)) d->edgesOnly = t->ti_Data != 0;
            return r;
        }
        case IM_DRAW:
        case IM_DRAWFRAME: {
            auto* draw = reinterpret_cast<impDraw*>(msg);
            auto* im = static_cast<Image*>(object);
            auto* d = static_cast<FrameData*>(INST_DATA(cl, object));
            // Without a DrawInfo in the message the default screen lends its pens, which needs at
            // least one open screen.
            const DrawInfo* dri = draw->imp_DrInfo != nullptr ? draw->imp_DrInfo : &StateOf(DefaultScreen())->drawInfo;
            // Only IM_DRAWFRAME carries dimensions in its message; for IM_DRAW that part must not
            // be read, and the size stored in the image is used.
            LONG w = msg->MethodID == IM_DRAWFRAME ? draw->imp_Dimensions.Width : im->Width;
            LONG h = msg->MethodID == IM_DRAWFRAME ? draw->imp_Dimensions.Height : im->Height;
            LONG x = draw->imp_Offset.X + im->LeftEdge, y = draw->imp_Offset.Y + im->TopEdge;
            bool selected = draw->imp_State == IDS_SELECTED || draw->imp_State == IDS_INACTIVESELECTED;
            RastPort r = *draw->imp_RPort;
            // The copied port may carry the caller's mode and patterns; resetting them makes the
            // fill and bevel solid, while the caller's port stays as it was.
            r.DrawMode = JAM1;
            r.AreaPtrn = nullptr;
            r.LinePtrn = 0xFFFF;
            // A frame needs more than 2 pixels each way to have an inside. With w of 3 the fill is
            // the single column x + 1; with w of 2 it would run backwards, from x + 1 to x.
            if (!d->edgesOnly && w > 2 && h > 2) {
                r.FgPen = static_cast<UBYTE>(dri->dri_Pens[selected ? FILLPEN : BACKGROUNDPEN]);
                gfx::RectFill(&r, x + 1, y + 1, x + w - 2, y + h - 2);
            }
            // Selection flips the bevel: a raised frame looks sunken when selected, and a recessed
            // one looks raised.
            Bevel(&r, dri, x, y, w, h, d->recessed != selected);
            return 1;
        }
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

// ---------------------------------------------------------------- sysiclass

uintptr_t SysDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case OM_NEW: {
            const TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
            // The tags are checked before the superclass is called, so a refused image leaves no
            // half-made object to dispose of.
            auto* dri = reinterpret_cast<DrawInfo*>(utility::GetTagData(SYSIA_DrawInfo, 0, tags));
            ULONG which = static_cast<ULONG>(utility::GetTagData(SYSIA_Which, DEPTHIMAGE, tags));
            bool iconify = which == ICONIFYIMAGE;
            // The range test takes in the arrows and relies on their numbers lying together from
            // LEFTIMAGE to DOWNIMAGE.
            bool known = which == DEPTHIMAGE || which == ZOOMIMAGE || which == SIZEIMAGE || which == CLOSEIMAGE ||
                         (which >= LEFTIMAGE && which <= DOWNIMAGE);
            // Only the title bar image class knows the iconify image.
            auto* trueClass = static_cast<IClass*>(object);
            // The name compared is that of the class being created, so tbiclass objects pass
            // although this code runs for sysiclass. A class may have no ID, hence the null test
            // before strcmp.
            bool titleBar = trueClass->cl_ID != nullptr && std::strcmp(trueClass->cl_ID, "tbiclass") == 0;
            if (dri == nullptr || dri->dri_Screen == nullptr || !(known || (iconify && titleBar))) return 0;
            APTR o = reinterpret_cast<APTR>(DoSuperMethodA(cl, object, msg));
            if (o == nullptr) return 0;
            auto* d = static_cast<SysData*>(INST_DATA(cl, o));
            d->which = which;
            d->size = static_cast<ULONG>(utility::GetTagData(SYSIA_Size, SYSISIZE_MEDRES, tags));
            d->drawInfo = dri;
            auto* im = static_cast<Image*>(o);
            // The images are as large as the frame's gadgets on that screen;
            // SYSIA_Size picks the lower-resolution set.
            Screen probe = *dri->dri_Screen;
            // Changes a copy, so the real screen keeps its flags. Only SYSISIZE_LOWRES selects the
            // low-resolution measures; any other size is treated as high resolution, whatever the
            // screen itself is.
            probe.Flags =
                static_cast<UWORD>(d->size == SYSISIZE_LOWRES ? probe.Flags & ~SCREENHIRES : probe.Flags | SCREENHIRES);
            // Set after the superclass has applied its tags, so a width or height given at
            // creation is replaced by the system size.
            im->Width = static_cast<WORD>(SysImageWidth(&probe, which));
            im->Height = static_cast<WORD>(SysImageHeight(&probe, which));
            return reinterpret_cast<uintptr_t>(o);
        }
        case IM_DRAW: {
            auto* draw = reinterpret_cast<impDraw*>(msg);
            auto* im = static_cast<Image*>(object);
            auto* d = static_cast<SysData*>(INST_DATA(cl, object));
            // Pens from the message win, so an image made for one DrawInfo can be drawn with
            // another; otherwise the one given at creation serves.
            const DrawInfo* dri = draw->imp_DrInfo != nullptr ? draw->imp_DrInfo : d->drawInfo;
            DrawSysImage(draw->imp_RPort, dri, d->which, draw->imp_Offset.X + im->LeftEdge,
                         draw->imp_Offset.Y + im->TopEdge, im->Width, im->Height,
                         draw->imp_State == IDS_SELECTED || draw->imp_State == IDS_INACTIVESELECTED);
            return 1;
        }
        default:
            return DoSuperMethodA(cl, object, msg);
    }
}

IClass* Public(const char* id, IClass* super, ULONG size, HOOKFUNC dispatcher) {
    IClass* cl = MakeClass(id, nullptr, super, size, 0);
    // The dispatcher must be in place before AddClass, which makes the class available by name; an
    // object created earlier would have no code to run.
    cl->cl_Dispatcher.h_Entry = dispatcher;
    AddClass(cl);
    return cl;
}

}  // namespace

// Sends GM_RENDER to the object, so the object's own class does the drawing, whichever dispatcher
// asked for it. If no port is to be had, nothing is drawn; a port that was obtained must be
// released again.
void RedrawGadget(APTR object, GadgetInfo* gi) {
    RastPort* rp = ObtainGIRPort(gi);
    if (rp == nullptr) return;
    gpRender render{GM_RENDER, gi, rp, GREDRAW_REDRAW};
    DoMethodA(object, reinterpret_cast<Msg>(&render));
    ReleaseGIRPort(rp);
}

// Turns stored edges and sizes into a box inside the gadget's domain. Without a GadgetInfo there
// is nothing to measure against, so the stored numbers come back unchanged, even the relative
// ones.
IBox GadgetBoxIn(const Gadget* g, const GadgetInfo* gi) {
    IBox b{g->LeftEdge, g->TopEdge, g->Width, g->Height};
    if (gi == nullptr) return b;
    // Offsets count from the last column, hence the - 1: in a domain 200 wide, 0 means column 199
    // and -15 means 184. Sizes below have no such step, so a relative width of -30 gives 170.
    if (g->Flags & GFLG_RELRIGHT) b.Left = static_cast<WORD>(gi->gi_Domain.Width - 1 + g->LeftEdge);
    if (g->Flags & GFLG_RELBOTTOM) b.Top = static_cast<WORD>(gi->gi_Domain.Height - 1 + g->TopEdge);
    if (g->Flags & GFLG_RELWIDTH) b.Width = static_cast<WORD>(gi->gi_Domain.Width + g->Width);
    if (g->Flags & GFLG_RELHEIGHT) b.Height = static_cast<WORD>(gi->gi_Domain.Height + g->Height);
    return b;
}

// Superclasses come first, because each later call needs the pointer of the class it builds on.
void RegisterSystemClasses(IClass* root) {
    IClass* gadget = Public("gadgetclass", root, sizeof(GadgetData), GadgetDispatcher);
    // Needs no instance data of its own: the label sits in GadgetData and the pressed state in the
    // gadget's flags.
    Public("buttongclass", gadget, 0, ButtonDispatcher);
    Public("propgclass", gadget, PropDataSize(), PropDispatcher);
    IClass* image = Public("imageclass", root, sizeof(ImageData), ImageDispatcher);
    Public("frameiclass", image, sizeof(FrameData), FrameDispatcher);
    Public("sysiclass", image, sizeof(SysData), SysDispatcher);
}

// The title bar image class: sysiclass, which draws the iconify image too
// for objects of this class.
uintptr_t PassToSuper(Hook* hook, APTR object, APTR message) {
    return DoSuperMethodA(reinterpret_cast<IClass*>(hook), object, static_cast<Msg>(message));
}

IClass* MakeTitleBarImageClass() {
    // The superclass is found by name, so RegisterSystemClasses must have run before. The class is
    // not added to the public list, so the returned pointer is what creates its objects; it is
    // null if the class could not be made.
    IClass* cl = MakeClass("tbiclass", "sysiclass", nullptr, 0, 0);
    if (cl != nullptr) cl->cl_Dispatcher.h_Entry = PassToSuper;
    return cl;
}

}  // namespace intui
