// The window's frame: border sizes from the screen, the boxes of the
// system gadgets (close, depth, zoom, size, drag bar), and drawing the
// frame with its title and the system images.
#include <algorithm>
#include <cstring>

#include "intuition/intuition_state.h"
#include "layers/layer_state.h"

namespace intui {

namespace {

UWORD Pen(const DrawInfo* dri, int pen) {
    return dri->dri_Pens[pen];
}

void Line(RastPort* rp, LONG x0, LONG y0, LONG x1, LONG y1) {
    gfx::Move(rp, x0, y0);
    gfx::Draw(rp, x1, y1);
}

// RectFill takes inclusive corners: a width of 5 at x 10 fills 10 to 14. Empty or negative sizes
// draw nothing, so callers may pass results such as w - 2 without a test.
void Box(RastPort* rp, LONG x, LONG y, LONG w, LONG h) {
    if (w <= 0 || h <= 0) return;
    gfx::RectFill(rp, x, y, x + w - 1, y + h - 1);
}

bool HiresImages(const Screen* screen) {
    return (screen->Flags & SCREENHIRES) != 0;
}

// Relies on the four arrow images having consecutive numbers, with LEFTIMAGE the lowest and
// DOWNIMAGE the highest.
bool IsArrow(ULONG which) {
    return which >= LEFTIMAGE && which <= DOWNIMAGE;
}

// A filled triangle pointing the arrow's way, centred in the box: row r
// from its tip is 2r + 1 pixels wide.
void Arrow(RastPort* rp, ULONG which, LONG x, LONG y, LONG w, LONG h) {
    LONG rows = std::max<LONG>(2, std::min(w, h) / 3);
    LONG cx = x + w / 2, cy = y + h / 2, first = rows / 2;
    for (LONG r = 0; r < rows; ++r) {
        switch (which) {
            case UPIMAGE:
                Box(rp, cx - r, cy - first + r, 2 * r + 1, 1);
                break;
            case DOWNIMAGE:
                Box(rp, cx - r, cy + first - r, 2 * r + 1, 1);
                break;
            case LEFTIMAGE:
                Box(rp, cx - first + r, cy - r, 1, 2 * r + 1);
                break;
            default:
                Box(rp, cx + first - r, cy - r, 1, 2 * r + 1);
                break;
        }
    }
}

}  // namespace

// ComputeBorders and SystemBoxes both take their widths from here, so the right border has the
// same width as the size gadget placed in it.
UWORD SysImageWidth(const Screen* screen, ULONG which) {
    bool hires = HiresImages(screen);
    switch (which) {
        case CLOSEIMAGE:
            return hires ? 20 : 15;
        case SIZEIMAGE:
        case LEFTIMAGE:
        case UPIMAGE:
        case RIGHTIMAGE:
        case DOWNIMAGE:
            return hires ? 18 : 13;
        default:
            return hires ? 23 : 17;  // depth, zoom, iconify
    }
}

// Images in the title bar are as high as ComputeBorders makes a top border with a title bar, and
// so follow the screen's BarHeight. The size image and the arrows have fixed heights.
UWORD SysImageHeight(const Screen* screen, ULONG which) {
    if (which == SIZEIMAGE || IsArrow(which)) return HiresImages(screen) ? 10 : 11;
    return static_cast<UWORD>(screen->BarHeight + 1);
}

// Works from the flags, the title and the outer size, so it must run again after the window's size
// changes.
void ComputeBorders(Window* w) {
    Screen* s = w->WScreen;
    if (w->Flags & WFLG_BORDERLESS) {
        w->BorderLeft = w->BorderTop = w->BorderRight = w->BorderBottom = 0;
    } else {
        w->BorderLeft = s->WBorLeft;
        w->BorderRight = s->WBorRight;
        w->BorderBottom = s->WBorBottom;
        // A title, or any one of these gadgets, is enough to make the top border a full title bar.
        bool titleBar = w->Title != nullptr || (w->Flags & (WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET)) != 0;
        w->BorderTop = static_cast<BYTE>(titleBar ? s->BarHeight + 1 : s->WBorTop);
        if (w->Flags & WFLG_SIZEGADGET) {
            if (w->Flags & WFLG_SIZEBBOTTOM) w->BorderBottom = static_cast<BYTE>(SysImageHeight(s, SIZEIMAGE));
            // A size gadget with neither placement flag goes into the right border. With both
            // flags, both borders widen to hold it.
            if ((w->Flags & WFLG_SIZEBRIGHT) || !(w->Flags & WFLG_SIZEBBOTTOM))
                w->BorderRight = static_cast<BYTE>(SysImageWidth(s, SIZEIMAGE));
        }
    }
    // These are the inner sizes. In a window smaller than its borders they can be zero or
    // negative, which DrawWindowFrame checks for.
    w->GZZWidth = static_cast<WORD>(w->Width - w->BorderLeft - w->BorderRight);
    w->GZZHeight = static_cast<WORD>(w->Height - w->BorderTop - w->BorderBottom);
}

// The gadgets take their room from both ends of the title bar and the drag bar gets the rest. On a
// hires screen a window 300 wide has its close box at 0 to 19, depth at 277 and zoom at 254, which
// leaves a drag box from 20, 234 wide.
SysBoxes SystemBoxes(const Window* w) {
    SysBoxes b{};
    const Screen* s = w->WScreen;
    WORD top = w->BorderTop;
    b.hasClose = (w->Flags & WFLG_CLOSEGADGET) && !(w->Flags & WFLG_BORDERLESS);
    b.hasDepth = (w->Flags & WFLG_DEPTHGADGET) && !(w->Flags & WFLG_BORDERLESS);
    b.hasZoom = StateOf(w)->hasZoom && !(w->Flags & WFLG_BORDERLESS);
    b.hasSize = (w->Flags & WFLG_SIZEGADGET) && !(w->Flags & WFLG_BORDERLESS);
    b.hasDrag = (w->Flags & WFLG_DRAGBAR) != 0;
    WORD left = 0, right = w->Width;
    if (b.hasClose) {
        b.close = {0, 0, static_cast<WORD>(SysImageWidth(s, CLOSEIMAGE)), top};
        left = b.close.Width;
    }
    if (b.hasDepth) {
        WORD dw = static_cast<WORD>(SysImageWidth(s, DEPTHIMAGE));
        b.depth = {static_cast<WORD>(right - dw), 0, dw, top};
        right = b.depth.Left;
    }
    if (b.hasZoom) {
        WORD zw = static_cast<WORD>(SysImageWidth(s, ZOOMIMAGE));
        b.zoom = {static_cast<WORD>(right - zw), 0, zw, top};
        right = b.zoom.Left;
    }
    // Set even without a drag bar, since DrawWindowFrame puts the title in this box.
    b.drag = {left, 0, static_cast<WORD>(right - left), top};
    if (b.hasSize) {
        WORD sw = static_cast<WORD>(SysImageWidth(s, SIZEIMAGE));
        WORD sh = static_cast<WORD>((w->Flags & WFLG_SIZEBBOTTOM) ? w->BorderBottom : SysImageHeight(s, SIZEIMAGE));
        b.size = {static_cast<WORD>(w->Width - sw), static_cast<WORD>(w->Height - sh), sw, sh};
    }
    return b;
}

// The left and top edges get one pen and the right and bottom edges the other, swapped when
// recessed. The caller's pen is put back at the end.
void Bevel(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h, bool recessed) {
    if (w <= 0 || h <= 0) return;
    UBYTE saved = rp->FgPen;
    rp->FgPen = static_cast<UBYTE>(Pen(dri, recessed ? SHADOWPEN : SHINEPEN));
    Line(rp, x, y + h - 1, x, y);
    Line(rp, x, y, x + w - 1, y);
    rp->FgPen = static_cast<UBYTE>(Pen(dri, recessed ? SHINEPEN : SHADOWPEN));
    // These lines start one pixel in, so that the top right and bottom left corners keep the first
    // pen.
    Line(rp, x + w - 1, y + 1, x + w - 1, y + h - 1);
    Line(rp, x + w - 1, y + h - 1, x + 1, y + h - 1);
    rp->FgPen = saved;
}

// The system images, drawn from their box so that they follow any font
// height: a bevel, and a symbol in the shadow and shine pens.
void DrawSysImage(RastPort* rp, const DrawInfo* dri, ULONG which, LONG x, LONG y, LONG w, LONG h, bool selected) {
    // Working on a copy leaves the caller's pen, draw mode and patterns as they were.
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.AreaPtrn = nullptr;
    r.LinePtrn = 0xFFFF;
    r.FgPen = static_cast<UBYTE>(Pen(dri, selected ? FILLPEN : BACKGROUNDPEN));
    // The size image gets no face of its own, so the border's fill shows through behind it.
    if (which != SIZEIMAGE) Box(&r, x + 1, y + 1, w - 2, h - 2);
    Bevel(&r, dri, x, y, w, h, selected);
    LONG cx = x + w / 2, cy = y + h / 2;
    UBYTE shadow = static_cast<UBYTE>(Pen(dri, SHADOWPEN)), shine = static_cast<UBYTE>(Pen(dri, SHINEPEN));
    switch (which) {
        case CLOSEIMAGE:
            r.FgPen = shadow;
            Box(&r, cx - w / 6, cy - h / 6, w / 3 + 1, h / 3 + 1);
            r.FgPen = shine;
            Box(&r, cx - w / 6 + 1, cy - h / 6 + 1, w / 3 - 1, h / 3 - 1);
            break;
        case DEPTHIMAGE: {
            // An outlined box lies behind a filled one. In 23 by 11 both are 11 by 5, the outline
            // starting at 4, 2 and the filled box at 8, 4, so that they overlap.
            LONG bw = w / 2, bh = h / 2;
            r.FgPen = shadow;
            Box(&r, x + w / 5, y + h / 5, bw, 1);
            Box(&r, x + w / 5, y + h / 5, 1, bh);
            Box(&r, x + w / 5 + bw - 1, y + h / 5, 1, bh);
            Box(&r, x + w / 5, y + h / 5 + bh - 1, bw, 1);
            Box(&r, x + w - w / 5 - bw, y + h - h / 5 - bh, bw, bh);
            r.FgPen = shine;
            Box(&r, x + w - w / 5 - bw + 1, y + h - h / 5 - bh + 1, bw - 2, bh - 2);
            break;
        }
        case ZOOMIMAGE:
            r.FgPen = shadow;
            Box(&r, x + w / 5, y + h / 5, w - 2 * (w / 5), h - 2 * (h / 5));
            r.FgPen = shine;
            Box(&r, x + w / 5 + 1, y + h / 5 + 1, w / 3, h / 3);
            break;
        case SIZEIMAGE:
            r.FgPen = shadow;
            // The slanted side runs down from the top right, one dot a row. In 18 by 10 it takes 7
            // rows, from column 15 to column 5. At a height of 3 or less the loop does not run, so
            // its division never meets a zero.
            for (LONG i = 0; i < h - 3; ++i) Box(&r, x + w - 3 - (i * (w - 6)) / (h - 3), y + 2 + i, 1, 1);
            Box(&r, x + 3, y + h - 3, w - 6, 1);
            Box(&r, x + w - 3, y + 2, 1, h - 4);
            break;
        case LEFTIMAGE:
        case UPIMAGE:
        case RIGHTIMAGE:
        case DOWNIMAGE:
            r.FgPen = shadow;
            Arrow(&r, which, x, y, w, h);
            break;
        case ICONIFYIMAGE:
            r.FgPen = shadow;
            Box(&r, x + w / 5, y + h / 5, w - 2 * (w / 5), h - 2 * (h / 5));
            r.FgPen = shine;
            Box(&r, x + w / 5 + 1, y + h - h / 5 - h / 4, w / 4, h / 4 - 1);
            break;
        default:
            break;
    }
}

// The frame is drawn past the layer's refresh clipping: it belongs to
// Intuition and is always whole.
void DrawWindowFrame(Window* w) {
    // The frame has no size here, so there is nothing to draw and no change to report to the
    // display.
    if (w->Flags & WFLG_BORDERLESS) return;
    const DrawInfo* dri = &StateOf(w->WScreen)->drawInfo;
    RastPort rp = gfx::PortOnto(w->RPort);
    rp.Layer = nullptr;
    rp.DrawMode = JAM1;
    gfx::SetFont(&rp, StateOf(w->WScreen)->font);
    bool active = (w->Flags & WFLG_WINDOWACTIVE) != 0;
    UBYTE fill = static_cast<UBYTE>(Pen(dri, active ? FILLPEN : BACKGROUNDPEN));
    rp.FgPen = fill;
    // The four strips overlap in the corners, and they cover any program gadgets in the border.
    // Callers therefore draw those again afterwards, as RefreshFrame does.
    Box(&rp, 0, 0, w->Width, w->BorderTop);
    Box(&rp, 0, 0, w->BorderLeft, w->Height);
    Box(&rp, w->Width - w->BorderRight, 0, w->BorderRight, w->Height);
    Box(&rp, 0, w->Height - w->BorderBottom, w->Width, w->BorderBottom);
    Bevel(&rp, dri, 0, 0, w->Width, w->Height, false);
    // This bevel lies in the innermost pixel of the borders, just outside the program's area.
    if (w->GZZWidth > 0 && w->GZZHeight > 0)
        Bevel(&rp, dri, w->BorderLeft - 1, w->BorderTop - 1, w->GZZWidth + 2, w->GZZHeight + 2, true);
    SysBoxes b = SystemBoxes(w);
    // The 8 pixels are a margin of 4 on each side. A drag box no wider than that, or a negative
    // one in a very narrow window, shows no title.
    if (w->Title != nullptr && b.drag.Width > 8) {
        rp.FgPen = static_cast<UBYTE>(Pen(dri, active ? FILLTEXTPEN : TEXTPEN));
        ULONG len = static_cast<ULONG>(std::strlen(w->Title));
        // A title too long for the box is cut to the characters that fit.
        ULONG fit = gfx::TextFit(&rp, w->Title, len, nullptr, nullptr, 1, static_cast<ULONG>(b.drag.Width - 8),
                                 static_cast<ULONG>(w->BorderTop));
        LONG top = (w->BorderTop - rp.TxHeight) / 2;
        gfx::Move(&rp, b.drag.Left + 4, top + rp.TxBaseline);
        gfx::Text(&rp, w->Title, fit);
    }
    if (b.hasClose) DrawSysImage(&rp, dri, CLOSEIMAGE, b.close.Left, b.close.Top, b.close.Width, b.close.Height, false);
    if (b.hasDepth) DrawSysImage(&rp, dri, DEPTHIMAGE, b.depth.Left, b.depth.Top, b.depth.Width, b.depth.Height, false);
    if (b.hasZoom) DrawSysImage(&rp, dri, ZOOMIMAGE, b.zoom.Left, b.zoom.Top, b.zoom.Width, b.zoom.Height, false);
    if (b.hasSize) DrawSysImage(&rp, dri, SIZEIMAGE, b.size.Left, b.size.Top, b.size.Width, b.size.Height, false);
    gfx::DisplayChanged();
}

// Redraws the frame and then the gadgets in the border that its fill has covered. Gadgets inside
// the window are not touched by the frame and are left alone.
void RefreshFrame(Window* w) {
    DrawWindowFrame(w);
    for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
        if (InBorder(g)) RenderGadget(w, g, GREDRAW_REDRAW);
    }
}

}  // namespace intui
