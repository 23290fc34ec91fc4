// Rectangle set arithmetic for the layers' damage.
#include "layers/region.h"

#include <algorithm>

namespace layers {

// Cuts rectangles with inclusive edges into pieces that do not overlap: those above and below the
// cut keep the full width, those beside it only the shared rows. Cutting 3 to 5 both ways from 0
// to 9 leaves rows 0 to 2 and 6 to 9 whole, and columns 0 to 2 and 6 to 9 between.
RectList Subtract(const RectList& from, const Rectangle& c) {
    RectList out;
    for (const Rectangle& r : from) {
        if (c.MaxX < r.MinX || c.MinX > r.MaxX || c.MaxY < r.MinY || c.MinY > r.MaxY) {
            out.push_back(r);
            continue;
        }
        if (c.MinY > r.MinY) out.push_back({r.MinX, r.MinY, r.MaxX, static_cast<WORD>(c.MinY - 1)});
        if (c.MaxY < r.MaxY) out.push_back({r.MinX, static_cast<WORD>(c.MaxY + 1), r.MaxX, r.MaxY});
        WORD top = std::max(r.MinY, c.MinY), bottom = std::min(r.MaxY, c.MaxY);
        if (c.MinX > r.MinX) out.push_back({r.MinX, top, static_cast<WORD>(c.MinX - 1), bottom});
        if (c.MaxX < r.MaxX) out.push_back({static_cast<WORD>(c.MaxX + 1), top, r.MaxX, bottom});
    }
    return out;
}

RectList Subtract(const RectList& from, const RectList& cut) {
    RectList out = from;
    for (const Rectangle& c : cut) out = Subtract(out, c);
    return out;
}

}  // namespace layers
