// The picture that follows the pointer over a screen while something is
// dragged: it is composed over the windows at each frame, so it leaves
// nothing behind in them when it moves or goes.
//
// Note: the platform's Workbench moves its dragged icons as blitter
// objects drawn into the screen; here Intuition composes them, and no
// program's window sees them in its bitmap.
#include "intuition/intuition_state.h"

namespace intui {

void ShowDragImage(Screen* screen, DragImage image) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    M().dragScreen = screen;
    M().dragImage = std::move(image);
    gfx::DisplayChanged();
}

void HideDragImage() {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (M().dragScreen == nullptr) return;
    M().dragScreen = nullptr;
    M().dragImage = DragImage{};
    gfx::DisplayChanged();
}

void DragImageMoved() {
    if (M().dragScreen != nullptr) gfx::DisplayChanged();
}

void DrawDragImage(const Screen* screen, BitMap* target) {
    if (M().dragScreen != screen) return;
    const DragImage& image = M().dragImage;
    LONG left = screen->MouseX - image.hotX, top = screen->MouseY - image.hotY;
    LONG width = static_cast<LONG>(gfx::BitMapWidth(target)), height = static_cast<LONG>(target->Rows);
    for (LONG row = 0; row < image.height; ++row) {
        LONG y = top + row;
        if (y < 0 || y >= height) continue;
        UBYTE* pixels = gfx::PixelRow(target, y);
        size_t at = static_cast<size_t>(row) * image.width;
        for (LONG col = 0; col < image.width; ++col) {
            LONG x = left + col;
            if (x >= 0 && x < width && image.mask[at + col]) pixels[x] = image.pens[at + col];
        }
    }
}

}  // namespace intui
