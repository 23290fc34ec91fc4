// layers: rectangular drawing areas stacked on a screen, each clipping its
// rastport to itself, with a backfill hook for areas that need redrawing.
// Reached through ILayers.
//
// Note: on the platform, layers share the screen's bitmap and keep only
// the covered parts of smart refresh layers aside. In the stand-in every
// layer owns a bitmap of its size and the screen is composed from them, so
// drawing into a covered layer is never lost; simple refresh layers still
// get their uncovered parts backfilled and marked as damage, so that
// programs redraw as the platform requires.
#pragma once

#include "platform/graphics.h"
#include "platform/hooks.h"

struct Layer_Info;

struct Layer {
    struct Layer* front;  // the next layer nearer the viewer
    struct Layer* back;
    struct RastPort* rp;
    struct Rectangle bounds;  // on the screen
    UWORD Flags;
    struct BitMap* SuperBitMap;  // the layer's own pixels
    APTR Window;                 // the window that owns the layer, if any
    struct Hook* BackFill;
    struct Layer_Info* LayerInfo;
    APTR priv;  // the layers library's own state
};

// Layer Flags.
#define LAYERSIMPLE 0x0001
#define LAYERSMART 0x0002
#define LAYERSUPER 0x0004
#define LAYERUPDATING 0x0010
#define LAYERBACKDROP 0x0040
#define LAYERREFRESH 0x0080  // the layer has damage to repair

// Special backfill hooks.
#define LAYERS_BACKFILL ((struct Hook*)0)    // fill with pen 0
#define LAYERS_NOBACKFILL ((struct Hook*)1)  // leave the pixels alone

// The message a backfill hook gets, with the layer's rastport as object.
// Bounds are in the coordinates of the rastport's bitmap; OffsetX/OffsetY
// are the same rectangle's top left relative to the layer.
struct BackFillMessage {
    struct Layer* Layer;
    struct Rectangle Bounds;
    LONG OffsetX;
    LONG OffsetY;
};

struct Layer_Info {
    struct Layer* top_layer;
    APTR priv;
};

struct LayersIFace {
    PLATFORM_INTERFACE_HEADER(LayersIFace)

    PLATFORM_METHOD(LayersIFace, struct Layer_Info*, NewLayerInfo)
    PLATFORM_METHOD(LayersIFace, void, DisposeLayerInfo, struct Layer_Info* li)
    PLATFORM_METHOD(LayersIFace, struct Layer*, CreateUpfrontHookLayer, struct Layer_Info* li, struct BitMap* bm,
                    LONG x0, LONG y0, LONG x1, LONG y1, LONG flags, struct Hook* hook, struct BitMap* superBitMap)
    PLATFORM_METHOD(LayersIFace, LONG, DeleteLayer, LONG dummy, struct Layer* layer)
    PLATFORM_METHOD(LayersIFace, LONG, MoveSizeLayer, struct Layer* layer, LONG dx, LONG dy, LONG dw, LONG dh)
    PLATFORM_METHOD(LayersIFace, LONG, UpfrontLayer, LONG dummy, struct Layer* layer)
    PLATFORM_METHOD(LayersIFace, LONG, BehindLayer, LONG dummy, struct Layer* layer)
    PLATFORM_METHOD(LayersIFace, LONG, BeginUpdate, struct Layer* layer)
    PLATFORM_METHOD(LayersIFace, void, EndUpdate, struct Layer* layer, UWORD flag)
    PLATFORM_METHOD(LayersIFace, struct Hook*, InstallLayerHook, struct Layer* layer, struct Hook* hook)
    PLATFORM_METHOD(LayersIFace, void, LockLayer, LONG dummy, struct Layer* layer)
    PLATFORM_METHOD(LayersIFace, void, UnlockLayer, struct Layer* layer)
};
