// Icons through icon.library; see icon_image.h. A picture is drawn row by
// row, each run of pixels of one pen that the mask lets through as one
// fill, so the window's background stays where the picture is clear.
#include "workbench/icon_image.h"

#include "workbench/workbench_state.h"

namespace wb {

namespace {

// IconSize reports these same numbers for an icon without a picture, so the layout leaves just the
// room that the frame from FramePixels fills.
const UWORD kFrameWidth = 32, kFrameHeight = 24;

// Both stay null when icon.library or its interface does not open; LoadIcon then returns NULL and
// FreeIcon does nothing.
Library* iconBase = nullptr;
IconIFace* icons = nullptr;

// NULL tells the caller to use the plain frame. An icon without a select picture keeps its normal
// one when selected.
const IconPicture* PictureOf(const DiskObject* icon, bool selected) {
    if (icon == nullptr) return nullptr;
    APTR render = selected && icon->do_Gadget.SelectRender != nullptr ? icon->do_Gadget.SelectRender
                                                                      : icon->do_Gadget.GadgetRender;
    return static_cast<const IconPicture*>(render);
}

// An icon without a picture: a raised frame, filled when selected.
IconPixels FramePixels(const DrawInfo* dri, bool selected) {
    IconPixels frame{kFrameWidth, kFrameHeight, {}, {}};
    frame.mask.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 1);
    frame.pens.resize(frame.mask.size());
    for (LONG y = 0; y < kFrameHeight; ++y) {
        for (LONG x = 0; x < kFrameWidth; ++x) {
            // The right and bottom edges are tested first, so the corners they share with the top
            // and left edges, (31, 0) and (0, 23), come out in shadow.
            UWORD pen = x == kFrameWidth - 1 || y == kFrameHeight - 1 ? SHADOWPEN
                        : x == 0 || y == 0                            ? SHINEPEN
                        : selected                                    ? FILLPEN
                                                                      : BACKGROUNDPEN;
            frame.pens[static_cast<size_t>(y) * kFrameWidth + x] = static_cast<UBYTE>(dri->dri_Pens[pen]);
        }
    }
    return frame;
}

}  // namespace

void OpenIcons() {
    iconBase = IExec->OpenLibrary("icon.library", 44);
    if (iconBase != nullptr) icons = reinterpret_cast<IconIFace*>(IExec->GetInterface(iconBase, "main", 1, nullptr));
}

void CloseIcons() {
    // The interface goes back before the library it came from.
    if (icons != nullptr) IExec->DropInterface(reinterpret_cast<Interface*>(icons));
    if (iconBase != nullptr) IExec->CloseLibrary(iconBase);
    icons = nullptr;
    iconBase = nullptr;
}

DiskObject* LoadIcon(const std::string& path, bool volume) {
    if (icons == nullptr) return nullptr;
    // A volume's icon lies inside it under the name Disk: "SYS:" becomes "SYS:Disk". Only when
    // that fails are the defaults tried.
    if (DiskObject* own = icons->GetDiskObject(volume ? (path + "Disk").c_str() : path.c_str())) return own;
    return volume ? icons->GetDefDiskObject(WBDISK) : icons->GetDiskObjectNew(path.c_str());
}

void FreeIcon(DiskObject* icon) {
    if (icons != nullptr && icon != nullptr) icons->FreeDiskObject(icon);
}

void IconSize(const DiskObject* icon, UWORD* width, UWORD* height) {
    // The unselected picture is measured even for a selected icon, so selecting one moves neither
    // its label nor its neighbours.
    const IconPicture* picture = PictureOf(icon, false);
    *width = picture != nullptr ? picture->ip_Width : kFrameWidth;
    *height = picture != nullptr ? picture->ip_Height : kFrameHeight;
}

IconPixels PixelsOf(const DiskObject* icon, const DrawInfo* dri, bool selected) {
    const IconPicture* picture = PictureOf(icon, selected);
    if (picture == nullptr || picture->ip_Pens == nullptr || picture->ip_Mask == nullptr)
        return FramePixels(dri, selected);
    // Pens and mask hold one byte for each pixel; both are copied, so the result outlives the
    // icon.
    size_t size = static_cast<size_t>(picture->ip_Width) * picture->ip_Height;
    return {picture->ip_Width, picture->ip_Height, std::vector<UBYTE>(picture->ip_Pens, picture->ip_Pens + size),
            std::vector<UBYTE>(picture->ip_Mask, picture->ip_Mask + size)};
}

void DrawIcon(RastPort* rp, const DrawInfo* dri, const DiskObject* icon, LONG x, LONG y, bool selected) {
    IconPixels picture = PixelsOf(icon, dri, selected);
    GraphicsIFace* g = W().graphics;
    for (LONG row = 0; row < picture.height; ++row) {
        const UBYTE* pens = picture.pens.data() + static_cast<size_t>(row) * picture.width;
        const UBYTE* mask = picture.mask.data() + static_cast<size_t>(row) * picture.width;
        // With mask 1 1 1 0 1 and pens 3 3 5 5 5, columns 0 to 1 are filled with pen 3, column 2
        // with pen 5, column 3 is skipped and column 4 is filled with pen 5.
        for (LONG col = 0; col < picture.width;) {
            if (!mask[col]) {
                ++col;
                continue;
            }
            LONG end = col + 1;
            while (end < picture.width && mask[end] && pens[end] == pens[col]) ++end;
            g->SetAPen(rp, pens[col]);
            // RectFill includes its last column, hence end - 1.
            g->RectFill(rp, x + col, y + row, x + end - 1, y + row);
            col = end;
        }
    }
}

}  // namespace wb
