// Where a rastport may draw: its layer's area (only the damage while the
// layer is being refreshed), or the whole bitmap without a layer.
#include <algorithm>

#include "graphics/gfx.h"
#include "layers/layer_state.h"

namespace gfx {

bool Intersect(const Rectangle& a, const Rectangle& b, Rectangle* out) {
    // Built in a local first, so out may be the same rectangle as a or b, as when ClipRects
    // narrows area in place.
    Rectangle r{std::max(a.MinX, b.MinX), std::max(a.MinY, b.MinY), std::min(a.MaxX, b.MaxX), std::min(a.MaxY, b.MaxY)};
    // Edges are inclusive: spans 0..9 and 9..20 share column 9, while 0..9 and 10..20 share
    // nothing and leave out unwritten.
    if (r.MinX > r.MaxX || r.MinY > r.MaxY) return false;
    *out = r;
    return true;
}

int ClipRects(const RastPort* rp, Rectangle* out, int max) {
    if (rp->BitMap == nullptr || max <= 0) return 0;
    Rectangle whole{0, 0, static_cast<WORD>(rp->BitMap->BytesPerRow - 1), static_cast<WORD>(rp->BitMap->Rows - 1)};
    const Layer* layer = rp->Layer;
    if (layer == nullptr) {
        out[0] = whole;
        return 1;
    }
    Rectangle area{0, 0, static_cast<WORD>(layers::LayerWidth(layer) - 1),
                   static_cast<WORD>(layers::LayerHeight(layer) - 1)};
    if (!Intersect(area, whole, &area)) return 0;
    const layers::LayerState* state = layers::StateOf(layer);
    if (state == nullptr || !state->updating) {
        out[0] = area;
        return 1;
    }
    int n = 0;
    for (const Rectangle& d : state->damage) {
        // The test of n comes first, so out[n] stays within max; a miss leaves n alone and the
        // next rectangle reuses the slot.
        if (n < max && Intersect(d, area, &out[n])) ++n;
    }
    return n;
}

void Touch(const RastPort* rp) {
    if (rp->Layer != nullptr) DisplayChanged();
}

void PlotPixel(RastPort* rp, UBYTE* pixel, bool on) {
    UBYTE value;
    switch (rp->DrawMode & ~INVERSVID) {
        case COMPLEMENT:
            // With INVERSVID the clear pattern bits flip the pixel instead of the set ones.
            if (on == ((rp->DrawMode & INVERSVID) != 0)) return;
            // All bits flip here, but the write mask below limits the change: 0x35 under Mask 0x0F
            // ends as 0x3A.
            value = static_cast<UBYTE>(~*pixel);
            break;
        case JAM2:
            if (rp->DrawMode & INVERSVID) on = !on;
            value = on ? rp->FgPen : rp->BgPen;
            break;
        default:  // JAM1
            if (rp->DrawMode & INVERSVID) on = !on;
            if (!on) return;
            value = rp->FgPen;
            break;
    }
    *pixel = static_cast<UBYTE>((*pixel & ~rp->Mask) | (value & rp->Mask));
}

}  // namespace gfx
