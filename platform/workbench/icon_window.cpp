// The icons of a window (the backdrop or a drawer): where each goes, how
// it is drawn with its label, which one is under the pointer, and the
// selection.
//
// An icon with a position of its own (its DiskObject's do_CurrentX/Y, or
// an AppIcon the user moved) keeps it; the others are put in a grid, in
// reading order for drawers; on the backdrop volumes go down the right
// edge and AppIcons down the left.
#include <algorithm>
#include <cstring>

#include "workbench/icon_image.h"
#include "workbench/workbench_state.h"

namespace wb {

namespace {

const LONG kCellWidth = 88;  // room for an icon and its label
const LONG kGap = 6;

struct Inner {
    LONG left, top, width, height;
};

Inner InnerOf(const Window* w) {
    return {w->BorderLeft, w->BorderTop, w->Width - w->BorderLeft - w->BorderRight,
            w->Height - w->BorderTop - w->BorderBottom};
}

LONG CellHeight(const IconWindow* iw, const IconSpot& spot) {
    return spot.height + 2 + iw->window->RPort->TxHeight + kGap;
}

bool HasOwnPlace(const IconSpot& spot) {
    return spot.icon != nullptr && spot.icon->do_CurrentX != NO_ICON_POSITION &&
           spot.icon->do_CurrentY != NO_ICON_POSITION;
}

// The label's box: centred below the image.
IBox LabelBox(const IconWindow* iw, const IconSpot& spot) {
    RastPort* rp = iw->window->RPort;
    auto width = static_cast<WORD>(W().graphics->TextLength(rp, spot.label.c_str(), spot.label.size()));
    return {static_cast<WORD>(spot.left + (spot.width - width) / 2), static_cast<WORD>(spot.top + spot.height + 2),
            width, static_cast<WORD>(rp->TxHeight)};
}

// Cells as wide as the widest label needs, so that labels never meet.
LONG CellWidth(const IconWindow* iw, const std::vector<IconSpot*>& spots) {
    LONG width = kCellWidth;
    for (const IconSpot* spot : spots) width = std::max<LONG>(width, LabelBox(iw, *spot).Width + 2 * kGap);
    return width;
}

// A column of icons down from the top, as wide as its widest label needs;
// at the window's left edge, or at its right edge when `right`.
void PlaceColumn(IconWindow* iw, std::vector<IconSpot*>& spots, LONG innerWidth, bool right) {
    LONG width = CellWidth(iw, spots);
    LONG cellLeft = right ? innerWidth - width : 0;
    LONG y = kGap;
    for (IconSpot* spot : spots) {
        spot->left = cellLeft + (width - spot->width) / 2;
        spot->top = y;
        y += CellHeight(iw, *spot);
    }
}

}  // namespace

void LayoutIcons(IconWindow* iw) {
    Inner inner = InnerOf(iw->window);
    std::vector<IconSpot*> free;
    for (IconSpot& spot : iw->spots) {
        IconSize(spot.icon, &spot.width, &spot.height);
        if (spot.kind == IconSpot::App && spot.appIcon->placed) {
            spot.left = spot.appIcon->left;
            spot.top = spot.appIcon->top;
        } else if (HasOwnPlace(spot)) {
            spot.left = spot.icon->do_CurrentX;
            spot.top = spot.icon->do_CurrentY;
        } else {
            free.push_back(&spot);
        }
    }
    if (iw->path.empty()) {
        // AppIcons go below the volumes at the right, where programs' windows,
        // opened at the left, rarely cover them.
        // Note: the platform puts AppIcons where it finds room; here the
        // place is fixed.
        std::vector<IconSpot*> column;
        for (IconSpot* spot : free) {
            if (spot->kind == IconSpot::Volume) column.push_back(spot);
        }
        for (IconSpot* spot : free) {
            if (spot->kind != IconSpot::Volume) column.push_back(spot);
        }
        PlaceColumn(iw, column, inner.width, true);
    } else {
        LONG cellWidth = CellWidth(iw, free);
        LONG columns = std::max<LONG>(1, inner.width / cellWidth);
        LONG x = 0, y = kGap, rowHeight = 0;
        for (IconSpot* spot : free) {
            if (x == columns) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            spot->left = x * cellWidth + (cellWidth - spot->width) / 2;
            spot->top = y;
            rowHeight = std::max(rowHeight, CellHeight(iw, *spot));
            ++x;
        }
    }
    for (IconSpot& spot : iw->spots) {
        if (spot.kind == IconSpot::App && !spot.appIcon->placed) {
            spot.appIcon->placed = true;
            spot.appIcon->left = spot.left;
            spot.appIcon->top = spot.top;
        }
    }
}

bool AppIconThere(const IconSpot& spot) {
    const auto& icons = Objects().icons;
    return std::find(icons.begin(), icons.end(), spot.appIcon) != icons.end();
}

void IconsExtent(const IconWindow* iw, LONG* width, LONG* height) {
    *width = *height = 0;
    for (const IconSpot& spot : iw->spots) {
        IBox label = LabelBox(iw, spot);
        *width = std::max<LONG>({*width, spot.left + spot.width, label.Left + label.Width});
        *height = std::max<LONG>(*height, spot.top + CellHeight(iw, spot));
    }
    *width += kGap;
}

void DrawIcons(IconWindow* iw) {
    // An AppIcon's picture is its program's, which may free it once the
    // AppIcon is removed: the table says whether it is still there.
    std::lock_guard<std::recursive_mutex> objects(ObjectsMutex());
    Window* w = iw->window;
    GraphicsIFace* g = W().graphics;
    const DrawInfo* dri = W().intuition->GetScreenDrawInfo(w->WScreen);
    Inner inner = InnerOf(w);
    if (inner.width <= 0 || inner.height <= 0) return;
    // The inner area is drawn aside and put in at once: icons that reach
    // past its edges are cut there, off the window's borders.
    BitMap* area = g->AllocBitMap(inner.width, inner.height, w->WScreen->BitMap->Depth, BMF_CLEAR, w->RPort->BitMap);
    if (area == nullptr) return;
    RastPort port;
    g->InitRastPort(&port);
    port.BitMap = area;
    g->SetFont(&port, w->RPort->Font);
    RastPort* rp = &port;
    g->SetAPen(rp, dri->dri_Pens[BACKGROUNDPEN]);
    g->RectFill(rp, 0, 0, inner.width - 1, inner.height - 1);
    for (const IconSpot& spot : iw->spots) {
        if (spot.kind == IconSpot::App && !AppIconThere(spot)) continue;
        LONG dx = -iw->scrollX, dy = -iw->scrollY;
        IBox label = LabelBox(iw, spot);
        // Icons wholly outside the view are left out.
        LONG left = std::min<LONG>(spot.left, label.Left - 1),
             right = std::max<LONG>(spot.left + spot.width, label.Left + label.Width + 1);
        if (dx + right < 0 || dx + left >= inner.width || dy + label.Top + label.Height < 0 ||
            dy + spot.top >= inner.height)
            continue;
        DrawIcon(rp, dri, spot.icon, dx + spot.left, dy + spot.top, spot.selected);
        if (spot.selected) {
            g->SetAPen(rp, dri->dri_Pens[FILLPEN]);
            g->RectFill(rp, dx + label.Left - 1, dy + label.Top, dx + label.Left + label.Width,
                        dy + label.Top + label.Height - 1);
        }
        g->SetDrMd(rp, JAM1);
        g->SetAPen(rp, dri->dri_Pens[spot.selected ? FILLTEXTPEN : TEXTPEN]);
        g->Move(rp, dx + label.Left, dy + label.Top + rp->TxBaseline);
        g->Text(rp, spot.label.c_str(), spot.label.size());
    }
    g->BltBitMapRastPort(area, 0, 0, w->RPort, inner.left, inner.top, inner.width, inner.height, 0xC0);
    g->FreeBitMap(area);
}

LONG SpotAt(IconWindow* iw, LONG x, LONG y) {
    Inner inner = InnerOf(iw->window);
    if (x < inner.left || y < inner.top || x >= inner.left + inner.width || y >= inner.top + inner.height) return -1;
    x += iw->scrollX - inner.left;
    y += iw->scrollY - inner.top;
    for (size_t i = iw->spots.size(); i-- > 0;) {
        const IconSpot& spot = iw->spots[i];
        IBox label = LabelBox(iw, spot);
        bool onImage = x >= spot.left && x < spot.left + spot.width && y >= spot.top && y < spot.top + spot.height;
        bool onLabel =
            x >= label.Left && x < label.Left + label.Width && y >= label.Top && y < label.Top + label.Height;
        if (onImage || onLabel) return static_cast<LONG>(i);
    }
    return -1;
}

intui::DragImage SelectedImage(IconWindow* iw, LONG x, LONG y) {
    std::lock_guard<std::recursive_mutex> objects(ObjectsMutex());
    const DrawInfo* dri = W().intuition->GetScreenDrawInfo(iw->window->WScreen);
    Inner inner = InnerOf(iw->window);
    std::vector<const IconSpot*> carried;
    LONG left = 0, top = 0, right = 0, bottom = 0;
    for (const IconSpot& spot : iw->spots) {
        if (!spot.selected || (spot.kind == IconSpot::App && !AppIconThere(spot))) continue;
        left = carried.empty() ? spot.left : std::min<LONG>(left, spot.left);
        top = carried.empty() ? spot.top : std::min<LONG>(top, spot.top);
        right = carried.empty() ? spot.left + spot.width : std::max<LONG>(right, spot.left + spot.width);
        bottom = carried.empty() ? spot.top + spot.height : std::max<LONG>(bottom, spot.top + spot.height);
        carried.push_back(&spot);
    }
    intui::DragImage image;
    image.width = static_cast<UWORD>(right - left);
    image.height = static_cast<UWORD>(bottom - top);
    image.pens.assign(static_cast<size_t>(image.width) * image.height, 0);
    image.mask.assign(image.pens.size(), 0);
    for (const IconSpot* spot : carried) {
        IconPixels picture = PixelsOf(spot->icon, dri, true);
        for (LONG row = 0; row < picture.height && spot->top - top + row < image.height; ++row) {
            for (LONG col = 0; col < picture.width && spot->left - left + col < image.width; ++col) {
                size_t from = static_cast<size_t>(row) * picture.width + col;
                size_t to = static_cast<size_t>(spot->top - top + row) * image.width + (spot->left - left + col);
                if (!picture.mask[from]) continue;
                image.pens[to] = picture.pens[from];
                image.mask[to] = 1;
            }
        }
    }
    image.hotX = x - (iw->window->LeftEdge + inner.left + left - iw->scrollX);
    image.hotY = y - (iw->window->TopEdge + inner.top + top - iw->scrollY);
    return image;
}

void FreeSpots(IconWindow* iw) {
    for (IconSpot& spot : iw->spots) {
        if (spot.kind != IconSpot::App) FreeIcon(spot.icon);
    }
    iw->spots.clear();
}

void ClearSelection() {
    auto clear = [](IconWindow* iw) {
        bool any = false;
        for (IconSpot& spot : iw->spots) {
            any = any || spot.selected;
            spot.selected = false;
        }
        if (any) DrawIcons(iw);
    };
    if (W().backdrop.window != nullptr) clear(&W().backdrop);
    for (IconWindow* iw : W().drawers) clear(iw);
}

std::vector<std::string> SelectedPaths() {
    std::vector<std::string> paths;
    auto collect = [&paths](const IconWindow& iw) {
        for (const IconSpot& spot : iw.spots) {
            if (spot.selected && spot.kind != IconSpot::App) paths.push_back(spot.path);
        }
    };
    collect(W().backdrop);
    for (IconWindow* iw : W().drawers) collect(*iw);
    return paths;
}

}  // namespace wb
