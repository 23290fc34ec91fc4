// Icons through icon.library; see icon_image.h. A picture is drawn row by
// row, each run of pixels of one pen that the mask lets through as one
// fill, so the window's background stays where the picture is clear.
#include "workbench/icon_image.h"

#include "workbench/workbench_state.h"

namespace wb {

namespace {

// Loads icons through icon.library and paints them with graphics fills. The library base and its
// interface are shared by the functions here: OpenIcons sets them, and without them LoadIcon gives
// NULL and FreeIcon does nothing. Icons must therefore be freed before CloseIcons. Drawing doesn't
// need the library, as an icon that is NULL gets the plain frame.
const UWORD kFrameWidth = 32, kFrameHeight = 24;

Library* iconBase = nullptr;
IconIFace* icons = nullptr;

// The selected picture falls back to the normal one when the icon has none; NULL means there is no
// picture at all.
const IconPicture* PictureOf(const DiskObject* icon, bool selected) {
    if (icon == nullptr) return nullptr;
    APTR render = selected && icon->do_Gadget.SelectRender != nullptr ? icon->do_Gadget.SelectRender
                                                                      : icon->do_Gadget.GadgetRender;
    return static_cast<const IconPicture*>(render);
}

// An icon without a picture: a raised frame, filled when selected.
void DrawFrame(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, bool selected) {
    GraphicsIFace* g = W().graphics;
    g->SetAPen(rp, dri->dri_Pens[selected ? FILLPEN : BACKGROUNDPEN]);
    // RectFill includes both corners, hence the - 1: at x = 10 the frame covers 10 to 41.
    g->RectFill(rp, x, y, x + kFrameWidth - 1, y + kFrameHeight - 1);
    g->SetAPen(rp, dri->dri_Pens[SHINEPEN]);
    g->RectFill(rp, x, y, x + kFrameWidth - 1, y);
    g->RectFill(rp, x, y, x, y + kFrameHeight - 1);
    // Drawn after the shine, so the shadow takes the top right and bottom left corners.
    g->SetAPen(rp, dri->dri_Pens[SHADOWPEN]);
    g->RectFill(rp, x, y + kFrameHeight - 1, x + kFrameWidth - 1, y + kFrameHeight - 1);
    g->RectFill(rp, x + kFrameWidth - 1, y, x + kFrameWidth - 1, y + kFrameHeight - 1);
}

}  // namespace

void OpenIcons() {
    iconBase = IExec->OpenLibrary("icon.library", 44);
    if (iconBase != nullptr) icons = reinterpret_cast<IconIFace*>(IExec->GetInterface(iconBase, "main", 1, nullptr));
}

void CloseIcons() {
    // The interface belongs to the library, so it is dropped before the library is closed.
    if (icons != nullptr) IExec->DropInterface(reinterpret_cast<Interface*>(icons));
    if (iconBase != nullptr) IExec->CloseLibrary(iconBase);
    icons = nullptr;
    iconBase = nullptr;
}

DiskObject* LoadIcon(const std::string& path, bool volume) {
    if (icons == nullptr) return nullptr;
    // For a volume "SYS:" the name asked for is "SYS:Disk", the icon that stands for the disk
    // itself.
    if (DiskObject* own = icons->GetDiskObject(volume ? (path + "Disk").c_str() : path.c_str())) return own;
    return volume ? icons->GetDefDiskObject(WBDISK) : icons->GetDiskObjectNew(path.c_str());
}

void FreeIcon(DiskObject* icon) {
    if (icons != nullptr && icon != nullptr) icons->FreeDiskObject(icon);
}

void IconSize(const DiskObject* icon, UWORD* width, UWORD* height) {
    // Measured from the normal picture, so selecting an icon doesn't change its layout or the area
    // that takes clicks.
    const IconPicture* picture = PictureOf(icon, false);
    *width = picture != nullptr ? picture->ip_Width : kFrameWidth;
    *height = picture != nullptr ? picture->ip_Height : kFrameHeight;
}

void DrawIcon(RastPort* rp, const DrawInfo* dri, const DiskObject* icon, LONG x, LONG y, bool selected) {
    const IconPicture* picture = PictureOf(icon, selected);
    if (picture == nullptr || picture->ip_Pens == nullptr || picture->ip_Mask == nullptr) {
        DrawFrame(rp, dri, x, y, selected);
        return;
    }
    GraphicsIFace* g = W().graphics;
    for (LONG row = 0; row < picture->ip_Height; ++row) {
        // Pens and mask hold one byte per pixel, with rows ip_Width bytes apart.
        const UBYTE* pens = picture->ip_Pens + static_cast<size_t>(row) * picture->ip_Width;
        const UBYTE* mask = picture->ip_Mask + static_cast<size_t>(row) * picture->ip_Width;
        for (LONG col = 0; col < picture->ip_Width;) {
            if (!mask[col]) {
                ++col;
                continue;
            }
            // `end` is one past the run. With mask 0 1 1 1 0 and pens 3 3 3 5 5, column 0 is
            // skipped, columns 1 to 2 are filled with pen 3, column 3 with pen 5, and column 4 is
            // skipped.
            LONG end = col + 1;
            while (end < picture->ip_Width && mask[end] && pens[end] == pens[col]) ++end;
            g->SetAPen(rp, pens[col]);
            g->RectFill(rp, x + col, y + row, x + end - 1, y + row);
            col = end;
        }
    }
}

}  // namespace wb
