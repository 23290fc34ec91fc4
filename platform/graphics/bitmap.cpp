// Bitmaps: chunky 8-bit pixel buffers, and the display lock that guards
// the ones that belong to layers.
#include <cstdlib>
#include <cstring>

#include "exec/kernel.h"
#include "graphics/gfx.h"

namespace gfx {

std::recursive_mutex& DisplayMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::atomic<ULONG> displayGeneration{0};

namespace {
std::atomic<void (*)()> displayWaker{nullptr};
}

void DisplayChanged() {
    displayGeneration.fetch_add(1, std::memory_order_relaxed);
    if (displayWaker.load(std::memory_order_relaxed) == nullptr) return;
    if (auto wake = displayWaker.exchange(nullptr)) wake();
}

void ArmDisplayWaker(void (*wake)()) {
    displayWaker.store(wake);
}

void DisarmDisplayWaker() {
    displayWaker.store(nullptr);
}

// The stand-in keeps one byte per pixel whatever the depth, so a friend
// bitmap only lends its depth when none is asked for. Bitmaps count as
// exec memory for the fault hooks, so that tests can make them fail.
BitMap* AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG flags, const BitMap* friendBitmap) {
    if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
    if (!kernel::AllocationAllowed()) return nullptr;
    if (depth == 0 && friendBitmap != nullptr) depth = friendBitmap->Depth;
    if (depth == 0 || depth > 8) depth = 8;
    auto* bm = static_cast<BitMap*>(std::calloc(1, sizeof(BitMap)));
    if (bm == nullptr) return nullptr;
    auto* pixels = static_cast<UBYTE*>(std::calloc(static_cast<size_t>(width) * height, 1));
    if (pixels == nullptr) {
        std::free(bm);
        return nullptr;
    }
    (void)flags;  // pixels always start cleared
    bm->BytesPerRow = static_cast<UWORD>(width);
    bm->Rows = static_cast<UWORD>(height);
    bm->Depth = static_cast<UBYTE>(depth);
    bm->Planes[0] = pixels;
    return bm;
}

void FreeBitMap(BitMap* bitMap) {
    if (bitMap == nullptr) return;
    std::free(bitMap->Planes[0]);
    std::free(bitMap);
}

}  // namespace gfx
