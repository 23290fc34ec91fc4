// The layers library's own state of one layer and of one stack of layers,
// shared with graphics (clipping) and Intuition (composition).
#pragma once

#include <vector>

#include "platform/layers.h"

namespace layers {

struct LayerState {
    std::vector<Rectangle> damage;  // layer-relative rectangles to repair
    bool updating = false;          // between BeginUpdate and EndUpdate
    int locks = 0;
};

inline LayerState* StateOf(const Layer* layer) {
    return static_cast<LayerState*>(layer->priv);
}

inline LONG LayerWidth(const Layer* l) {
    return l->bounds.MaxX - l->bounds.MinX + 1;
}
inline LONG LayerHeight(const Layer* l) {
    return l->bounds.MaxY - l->bounds.MinY + 1;
}

Layer_Info* NewLayerInfo();
void DisposeLayerInfo(Layer_Info* li);
Layer* CreateLayer(Layer_Info* li, LONG x0, LONG y0, LONG x1, LONG y1, LONG flags, Hook* backFill);
void DeleteLayer(Layer* layer);
// Moves and resizes; a grown simple refresh layer is backfilled where it
// grew and that area becomes damage. Fails (false) without memory.
bool MoveSizeLayer(Layer* layer, LONG dx, LONG dy, LONG dw, LONG dh);
void UpfrontLayer(Layer* layer);
void BehindLayer(Layer* layer);
bool BeginUpdate(Layer* layer);
void EndUpdate(Layer* layer, bool done);
Hook* InstallLayerHook(Layer* layer, Hook* hook);

// Adds a layer-relative rectangle to the damage, backfills it and marks the
// layer for refresh.
void Damage(Layer* layer, const Rectangle& rect);
// Fills a layer-relative rectangle through the layer's backfill hook.
void BackFill(Layer* layer, const Rectangle& rect);
// After a change of the stack: every part of a simple refresh layer that was
// covered by a layer above it in `before` and is uncovered now becomes
// damage. `before` holds the screen rectangles of the layers that covered
// each layer, in stack order from the top.
std::vector<Layer*> StackFromTop(Layer_Info* li);

// Composes the stack onto `target` (screen coordinates) from the bottom up.
void Compose(Layer_Info* li, BitMap* target);

}  // namespace layers
