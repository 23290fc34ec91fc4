// Icons as the Workbench shows them: loading a file's or a volume's icon
// through icon.library, its picture's size, and drawing it into a window.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/icon.h"

namespace wb {

// Opens icon.library for the Workbench's task; CloseIcons at its end.
void OpenIcons();
void CloseIcons();

// The icon of the object at `path` (its own .info or the default of its
// kind), or of a volume ("SYS:"); NULL when there is none to be had.
DiskObject* LoadIcon(const std::string& path, bool volume);
void FreeIcon(DiskObject* icon);

// The picture's size: the icon's, or that of the plain frame drawn for
// an icon without a picture.
void IconSize(const DiskObject* icon, UWORD* width, UWORD* height);

// The picture's pixels, row by row: its pens, and a mask that is 0 where
// the picture is clear.
struct IconPixels {
    UWORD width = 0, height = 0;
    std::vector<UBYTE> pens, mask;
};
IconPixels PixelsOf(const DiskObject* icon, const DrawInfo* dri, bool selected);

// Draws the picture with its top left corner at x, y; the selected look
// when `selected`.
void DrawIcon(RastPort* rp, const DrawInfo* dri, const DiskObject* icon, LONG x, LONG y, bool selected);

}  // namespace wb
