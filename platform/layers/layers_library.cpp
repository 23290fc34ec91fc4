// The layers library as a built-in library: its "main" interface forwards
// to the layer code.
#include "layers/layers_library.h"

#include "exec/kernel.h"
#include "graphics/gfx.h"
#include "layers/layer_state.h"

namespace layers {

namespace {

using L = LayersIFace;

// Adapts the layer functions to the calling form of the library's interface: each wrapper drops
// the arguments the layer code doesn't use and turns bool results into TRUE or FALSE. The vector
// table at the end ties the wrappers to their slots, and locking a layer works through the display
// mutex that the layer code takes too.
Layer_Info* MNewLayerInfo(L*) {
    return NewLayerInfo();
}
void MDisposeLayerInfo(L*, Layer_Info* li) {
    DisposeLayerInfo(li);
}
Layer* MCreateUpfrontHookLayer(L*, Layer_Info* li, BitMap*, LONG x0, LONG y0, LONG x1, LONG y1, LONG flags, Hook* hook,
                               BitMap*) {
    // The backdrop flag is masked out, as it would make CreateLayer link the layer at the bottom.
    return CreateLayer(li, x0, y0, x1, y1, flags & ~LAYERBACKDROP, hook);
}
LONG MDeleteLayer(L*, LONG, Layer* layer) {
    DeleteLayer(layer);
    return TRUE;
}
LONG MMoveSizeLayer(L*, Layer* layer, LONG dx, LONG dy, LONG dw, LONG dh) {
    return MoveSizeLayer(layer, dx, dy, dw, dh) ? TRUE : FALSE;
}
LONG MUpfrontLayer(L*, LONG, Layer* layer) {
    UpfrontLayer(layer);
    return TRUE;
}
LONG MBehindLayer(L*, LONG, Layer* layer) {
    BehindLayer(layer);
    return TRUE;
}
LONG MBeginUpdate(L*, Layer* layer) {
    return BeginUpdate(layer) ? TRUE : FALSE;
}
void MEndUpdate(L*, Layer* layer, UWORD flag) {
    EndUpdate(layer, flag != 0);
}
Hook* MInstallLayerHook(L*, Layer* layer, Hook* hook) {
    return InstallLayerHook(layer, hook);
}
// The layer is ignored: one mutex serves all layers, so holding it also holds up other threads'
// layer changes. Each lock needs its own UnlockLayer from the same thread.
void MLockLayer(L*, LONG, Layer*) {
    gfx::DisplayMutex().lock();
}
void MUnlockLayer(L*, Layer*) {
    gfx::DisplayMutex().unlock();
}

// Callers reach a function by its position, so entries must not be reordered or left out.
const APTR vectors[] = {
    kernel::Vector(kernel::InterfaceObtain),
    kernel::Vector(kernel::InterfaceRelease),
    nullptr,
    nullptr,
    kernel::Vector(MNewLayerInfo),
    kernel::Vector(MDisposeLayerInfo),
    kernel::Vector(MCreateUpfrontHookLayer),
    kernel::Vector(MDeleteLayer),
    kernel::Vector(MMoveSizeLayer),
    kernel::Vector(MUpfrontLayer),
    kernel::Vector(MBehindLayer),
    kernel::Vector(MBeginUpdate),
    kernel::Vector(MEndUpdate),
    kernel::Vector(MInstallLayerHook),
    kernel::Vector(MLockLayer),
    kernel::Vector(MUnlockLayer),
    kernel::VectorsEnd(),
};

}  // namespace

Library* CreateLayersLibrary() {
    return kernel::MakeLibrary("layers.library", 54, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyLayersLibrary(Library* lib) {
    IExec->DeleteLibrary(lib);
}

}  // namespace layers
