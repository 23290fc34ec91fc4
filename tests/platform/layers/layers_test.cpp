// The layers library through its interface: the stack, damage left by
// uncovering, backfilling, refresh clipping between BeginUpdate and
// EndUpdate, and failing bitmaps.
#include "platform/layers.h"

#include "graphics/gfx.h"
#include "layers/layer_state.h"
#include "platform/graphics.h"
#include "support/booted_platform.h"

namespace {

// Each test gets a booted platform, an open layers.library interface and a fresh Layer_Info, and
// builds its own stack of overlapping layers in that info. It then reorders, deletes or resizes
// layers and judges the outcome by the LAYERREFRESH flag, the recorded damage, the bounds or
// pixels read back. A test that runs to its end has deleted its layers before TearDown disposes of
// the info they share.
class Layers : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the platform is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("layers.library", L), nullptr);
        info = L->NewLayerInfo();
    }
    void TearDown() override {
        // Still null when SetUp stopped before creating it.
        if (info) L->DisposeLayerInfo(info);
        BootedPlatform::TearDown();
    }
    LayersIFace* L = nullptr;
    Layer_Info* info = nullptr;
};

TEST_F(Layers, UncoveringASimpleLayerLeavesItsDamage) {
    Layer* back = L->CreateUpfrontHookLayer(info, nullptr, 0, 0, 99, 99, LAYERSIMPLE, LAYERS_BACKFILL, nullptr);
    Layer* smart = L->CreateUpfrontHookLayer(info, nullptr, 0, 0, 99, 99, LAYERSMART, LAYERS_BACKFILL, nullptr);
    Layer* top = L->CreateUpfrontHookLayer(info, nullptr, 20, 30, 59, 49, LAYERSIMPLE, LAYERS_BACKFILL, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(info->top_layer, top);
    EXPECT_FALSE(back->Flags & LAYERREFRESH);
    L->BehindLayer(0, top);  // uncovers nothing of back, which lies behind smart
    EXPECT_FALSE(back->Flags & LAYERREFRESH);
    L->UpfrontLayer(0, back);  // back comes up; the part smart covered becomes damage
    EXPECT_TRUE(back->Flags & LAYERREFRESH);
    L->DeleteLayer(0, back);
    EXPECT_FALSE(smart->Flags & LAYERREFRESH);  // smart refresh layers keep their pixels
    // The width grows by 20, so MaxX goes from 99 to 119 and the new strip starts at column 100.
    EXPECT_TRUE(L->MoveSizeLayer(smart, 0, 0, 20, 0));
    ASSERT_EQ(layers::StateOf(smart)->damage.size(), 1u);  // only the new strip
    EXPECT_EQ(layers::StateOf(smart)->damage[0].MinX, 100);
    L->DeleteLayer(0, top);
    L->DeleteLayer(0, smart);
}

TEST_F(Layers, UpdatesDrawOnlyIntoTheDamage) {
    Layer* layer = L->CreateUpfrontHookLayer(info, nullptr, 0, 0, 49, 49, LAYERSIMPLE, LAYERS_BACKFILL, nullptr);
    Layer* cover = L->CreateUpfrontHookLayer(info, nullptr, 10, 10, 19, 19, LAYERSIMPLE, LAYERS_BACKFILL, nullptr);
    RastPort* rp = layer->rp;
    rp->FgPen = 4;
    rp->DrawMode = JAM1;
    gfx::RectFill(rp, 0, 0, 49, 49);
    L->DeleteLayer(0, cover);
    EXPECT_EQ(gfx::ReadPixel(rp, 15, 15), 0);  // backfilled
    EXPECT_TRUE(L->BeginUpdate(layer));
    rp->FgPen = 6;
    // The fill asks for the whole layer, but only the uncovered square 10 to 19 may take pen 6;
    // (5,5) lies outside it and keeps pen 4.
    gfx::RectFill(rp, 0, 0, 49, 49);
    L->EndUpdate(layer, TRUE);
    EXPECT_EQ(gfx::ReadPixel(rp, 15, 15), 6);
    EXPECT_EQ(gfx::ReadPixel(rp, 5, 5), 4);
    EXPECT_FALSE(layer->Flags & LAYERREFRESH);
    L->DeleteLayer(0, layer);
}

TEST_F(Layers, LayersFailWithoutMemory) {
    FailAllAllocations(TRUE);
    EXPECT_EQ(L->CreateUpfrontHookLayer(info, nullptr, 0, 0, 9, 9, LAYERSIMPLE, LAYERS_BACKFILL, nullptr), nullptr);
    FailAllAllocations(FALSE);
    Layer* layer = L->CreateUpfrontHookLayer(info, nullptr, 0, 0, 9, 9, LAYERSIMPLE, LAYERS_BACKFILL, nullptr);
    ASSERT_NE(layer, nullptr);
    FailNextAllocations(1);
    EXPECT_FALSE(L->MoveSizeLayer(layer, 0, 0, 10, 10));  // the larger bitmap cannot be had
    // A failed resize must leave the bounds alone: 9, not 19.
    EXPECT_EQ(layer->bounds.MaxX, 9);
    L->DeleteLayer(0, layer);
}

}  // namespace
