// Layers: creation and deletion, the stack order, moving and sizing, the
// damage that uncovering or growing leaves, backfilling and composition.
//
// Design notes. Every layer owns a bitmap of its size (see layers.h), so
// a change of the stack loses no pixels. What the platform would have lost
// is still reported: each stack change goes through Restack, which notes
// the visible parts of every layer before and after the change in
// layer-relative coordinates; for simple refresh layers everything that
// became visible is damage, for smart refresh layers only what lies
// outside their previous size. Damage is backfilled at once and stays
// listed until EndUpdate(TRUE).
#include <algorithm>
#include <cstring>
#include <functional>

#include "graphics/gfx.h"
#include "layers/layer_state.h"
#include "layers/region.h"

namespace layers {

namespace {

// Keeps a stack of layers as a list linked both ways, from top_layer down through back, and each
// layer's pixels in its own bitmap. Creating, deleting, moving and reordering take the display
// mutex, then make their change inside Restack, which compares what was visible before and after
// and hands the difference to Damage. Damage lists the area and has BackFill paint it; the list
// then waits for EndUpdate. Compose finally copies the bitmaps onto the target, bottom layer
// first.
RectList Visible(Layer* layer) {
    RectList vis{layer->bounds};
    for (Layer* above = layer->front; above != nullptr; above = above->front) vis = Subtract(vis, above->bounds);
    for (Rectangle& r : vis) {
        r.MinX = static_cast<WORD>(r.MinX - layer->bounds.MinX);
        r.MaxX = static_cast<WORD>(r.MaxX - layer->bounds.MinX);
        r.MinY = static_cast<WORD>(r.MinY - layer->bounds.MinY);
        r.MaxY = static_cast<WORD>(r.MaxY - layer->bounds.MinY);
    }
    return vis;
}

Layer* Bottom(Layer_Info* li) {
    Layer* l = li->top_layer;
    while (l != nullptr && l->back != nullptr) l = l->back;
    return l;
}

// The layer must be in the list. An unlinked one has no front, so top_layer would be set to its
// null back and the stack lost.
void Unlink(Layer* layer) {
    Layer_Info* li = layer->LayerInfo;
    if (layer->front != nullptr)
        layer->front->back = layer->back;
    else
        li->top_layer = layer->back;
    if (layer->back != nullptr) layer->back->front = layer->front;
    layer->front = layer->back = nullptr;
}

void LinkOnTop(Layer* layer) {
    Layer_Info* li = layer->LayerInfo;
    layer->back = li->top_layer;
    layer->front = nullptr;
    if (li->top_layer != nullptr) li->top_layer->front = layer;
    li->top_layer = layer;
}

// Bottom gives null for an empty stack, which also happens when BehindLayer has just unlinked the
// only layer.
void LinkAtBottom(Layer* layer) {
    Layer* bottom = Bottom(layer->LayerInfo);
    if (bottom == nullptr) {
        LinkOnTop(layer);
        return;
    }
    bottom->back = layer;
    layer->front = bottom;
    layer->back = nullptr;
}

// Only layers linked before the change are compared, so a new layer gets no damage here and
// CreateLayer fills it itself. The change must leave bounds, bitmap and links consistent, because
// Damage draws right after it.
void Restack(Layer_Info* li, const std::function<void()>& change) {
    std::vector<std::pair<Layer*, std::pair<RectList, Rectangle>>> before;
    for (Layer* l = li->top_layer; l != nullptr; l = l->back) before.push_back({l, {Visible(l), l->bounds}});
    change();
    for (auto& [layer, old] : before) {
        bool stillThere = false;
        // A layer that the change unlinked is still in the snapshot; it is skipped, so nothing is
        // drawn into a layer about to be deleted.
        for (Layer* l = li->top_layer; l != nullptr; l = l->back) stillThere = stillThere || l == layer;
        if (!stillThere) continue;
        RectList kept = old.first;
        // A smart refresh layer counts its whole old area as kept. Grown from 100 to 120 pixels
        // wide, it gets damage only in columns 100 to 119, and only where these are visible.
        if (!(layer->Flags & LAYERSIMPLE)) {
            kept = {Rectangle{0, 0, static_cast<WORD>(old.second.MaxX - old.second.MinX),
                              static_cast<WORD>(old.second.MaxY - old.second.MinY)}};
        }
        for (const Rectangle& r : Subtract(Visible(layer), kept)) Damage(layer, r);
    }
    gfx::DisplayChanged();
}

}  // namespace

Layer_Info* NewLayerInfo() {
    return new Layer_Info{};
}

void DisposeLayerInfo(Layer_Info* li) {
    delete li;
}

// Both corners are inside the layer: x0 = 10 and x1 = 19 make it 10 pixels wide. The bitmap is
// allocated before anything is linked, so a failure there leaves the stack as it was.
Layer* CreateLayer(Layer_Info* li, LONG x0, LONG y0, LONG x1, LONG y1, LONG flags, Hook* backFill) {
    if (li == nullptr || x1 < x0 || y1 < y0) return nullptr;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    BitMap* bm =
        gfx::AllocBitMap(static_cast<ULONG>(x1 - x0 + 1), static_cast<ULONG>(y1 - y0 + 1), 8, BMF_CLEAR, nullptr);
    if (bm == nullptr) return nullptr;
    auto* layer = new Layer{};
    layer->priv = new LayerState;
    layer->rp = new RastPort;
    gfx::InitRastPort(layer->rp);
    layer->rp->Layer = layer;
    layer->rp->BitMap = bm;
    layer->bounds = {static_cast<WORD>(x0), static_cast<WORD>(y0), static_cast<WORD>(x1), static_cast<WORD>(y1)};
    layer->Flags = static_cast<UWORD>(flags);
    layer->SuperBitMap = bm;
    layer->BackFill = backFill;
    layer->LayerInfo = li;
    Restack(li, [&] {
        if (flags & LAYERBACKDROP)
            LinkAtBottom(layer);
        else
            LinkOnTop(layer);
    });
    // The fill covers hidden parts too, since the layer owns all its pixels. Clearing afterwards
    // makes the new layer start with nothing to refresh.
    BackFill(layer, {0, 0, static_cast<WORD>(x1 - x0), static_cast<WORD>(y1 - y0)});
    StateOf(layer)->damage.clear();
    layer->Flags &= ~LAYERREFRESH;
    return layer;
}

void DeleteLayer(Layer* layer) {
    if (layer == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // Unlinking comes before freeing: Restack still reads this layer's bounds for the first
    // snapshot, and the layers below are then measured without it.
    Restack(layer->LayerInfo, [&] { Unlink(layer); });
    gfx::FreeBitMap(layer->SuperBitMap);
    delete layer->rp;
    delete StateOf(layer);
    delete layer;
}

bool MoveSizeLayer(Layer* layer, LONG dx, LONG dy, LONG dw, LONG dh) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    LONG w = LayerWidth(layer) + dw, h = LayerHeight(layer) + dh;
    if (w < 1 || h < 1) return false;
    BitMap* bm = layer->SuperBitMap;
    // A plain move keeps the bitmap. For a new size the replacement is allocated before Restack,
    // so running out of memory changes nothing.
    if (dw != 0 || dh != 0) {
        bm = gfx::AllocBitMap(static_cast<ULONG>(w), static_cast<ULONG>(h), 8, BMF_CLEAR, nullptr);
        if (bm == nullptr) return false;
        gfx::BltBitMap(layer->SuperBitMap, 0, 0, bm, 0, 0, w, h, 0xC0, 0xFF);
    }
    // Bitmap and bounds change together inside the callback, so that the backfill of a grown area
    // lands in the new bitmap.
    Restack(layer->LayerInfo, [&] {
        if (bm != layer->SuperBitMap) {
            gfx::FreeBitMap(layer->SuperBitMap);
            layer->SuperBitMap = bm;
            layer->rp->BitMap = bm;
            // Damage beyond the new size means nothing any more.
            auto& damage = StateOf(layer)->damage;
            Rectangle area{0, 0, static_cast<WORD>(w - 1), static_cast<WORD>(h - 1)};
            RectList kept;
            for (const Rectangle& r : damage) {
                Rectangle c;
                // With a new width of 80, damage in columns 60 to 99 shrinks to 60 to 79; a
                // rectangle wholly outside is dropped.
                if (gfx::Intersect(r, area, &c)) kept.push_back(c);
            }
            damage = kept;
        }
        layer->bounds.MinX = static_cast<WORD>(layer->bounds.MinX + dx);
        layer->bounds.MinY = static_cast<WORD>(layer->bounds.MinY + dy);
        // Built on the MinX already moved, so dx must not be added again: MinX 10, dx 5 and w 50
        // give 15 to 64.
        layer->bounds.MaxX = static_cast<WORD>(layer->bounds.MinX + w - 1);
        layer->bounds.MaxY = static_cast<WORD>(layer->bounds.MinY + h - 1);
    });
    return true;
}

void UpfrontLayer(Layer* layer) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // Unlink must come first: linking a layer that is already on top would make its back point to
    // itself.
    Restack(layer->LayerInfo, [&] {
        Unlink(layer);
        LinkOnTop(layer);
    });
}

void BehindLayer(Layer* layer) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Restack(layer->LayerInfo, [&] {
        Unlink(layer);
        LinkAtBottom(layer);
    });
}

bool BeginUpdate(Layer* layer) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    StateOf(layer)->updating = true;
    layer->Flags |= LAYERUPDATING;
    return true;
}

void EndUpdate(Layer* layer, bool done) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    StateOf(layer)->updating = false;
    layer->Flags &= ~LAYERUPDATING;
    // Without done the damage and the refresh flag stay, so the same area is still there for the
    // next update.
    if (done) {
        StateOf(layer)->damage.clear();
        layer->Flags &= ~LAYERREFRESH;
    }
}

Hook* InstallLayerHook(Layer* layer, Hook* hook) {
    // Nothing is repainted; the new hook serves later fills. The layer keeps only the pointer, so
    // the hook must outlive its use here.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Hook* old = layer->BackFill;
    layer->BackFill = hook;
    return old;
}

// Rectangles are appended without merging, so an area can be listed more than once.
void Damage(Layer* layer, const Rectangle& rect) {
    StateOf(layer)->damage.push_back(rect);
    layer->Flags |= LAYERREFRESH;
    BackFill(layer, rect);
}

// The hook draws on a rastport onto the layer's bitmap without the layer,
// so that it reaches the whole rectangle even during an update.
void BackFill(Layer* layer, const Rectangle& rect) {
    // The two special values are compared, not called, so both tests must stay ahead of
    // CallHookFunction.
    if (layer->BackFill == LAYERS_NOBACKFILL) return;
    RastPort rp = gfx::PortOnto(layer->rp);
    rp.Layer = nullptr;
    if (layer->BackFill == LAYERS_BACKFILL) {
        rp.FgPen = 0;
        gfx::RectFill(&rp, rect.MinX, rect.MinY, rect.MaxX, rect.MaxY);
        return;
    }
    BackFillMessage msg{layer, rect, rect.MinX, rect.MinY};
    CallHookFunction(layer->BackFill, &rp, &msg);
}

std::vector<Layer*> StackFromTop(Layer_Info* li) {
    std::vector<Layer*> out;
    for (Layer* l = li->top_layer; l != nullptr; l = l->back) out.push_back(l);
    return out;
}

void Compose(Layer_Info* li, BitMap* target) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    std::vector<Layer*> stack = StackFromTop(li);
    // Upper layers overwrite lower ones, so no clipping between layers is needed.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Layer* l = *it;
        Rectangle screen{0, 0, static_cast<WORD>(target->BytesPerRow - 1), static_cast<WORD>(target->Rows - 1)};
        Rectangle r;
        if (!gfx::Intersect(l->bounds, screen, &r)) continue;
        for (LONG y = r.MinY; y <= r.MaxY; ++y) {
            // Skips the part cut off by the target's edge: a layer with MinX -10 is read from
            // column 10 and written at column 0. One byte is one pixel.
            const UBYTE* src = gfx::PixelRow(l->SuperBitMap, y - l->bounds.MinY) + (r.MinX - l->bounds.MinX);
            std::memcpy(gfx::PixelRow(target, y) + r.MinX, src, static_cast<size_t>(r.MaxX - r.MinX + 1));
        }
    }
}

}  // namespace layers
