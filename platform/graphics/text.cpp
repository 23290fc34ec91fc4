// Text on a rastport: the font, the algorithmic styles, drawing at the pen
// position on the baseline, widths and fitting.
#include <algorithm>
#include <mutex>
#include <vector>

#include "graphics/font_face.h"
#include "graphics/gfx.h"

namespace gfx {

namespace {

// The styles that can be imitated by drawing; SetSoftStyle lets no other bit into AlgoStyle.
constexpr ULONG kAlgoStyles = FSF_BOLD | FSF_UNDERLINED | FSF_ITALIC;

// False when the font itself is bold, so that a real bold face is not smeared a second time.
bool AlgoBold(const RastPort* rp) {
    return (rp->AlgoStyle & FSF_BOLD) && rp->Font != nullptr && !(rp->Font->tf_Style & FSF_BOLD);
}

bool AlgoItalic(const RastPort* rp) {
    return (rp->AlgoStyle & FSF_ITALIC) && rp->Font != nullptr && !(rp->Font->tf_Style & FSF_ITALIC);
}

// The pen step for one character: advance 8 with a smear of 1 and spacing 0 gives 9. The font must
// be set; callers check that first. Text computes the same sum itself, so a change here must be
// made there too, or measured and drawn widths differ.
int Advance(const RastPort* rp, UBYTE c) {
    const Glyph& g = GlyphOf(FaceOf(rp->Font), c);
    return g.advance + (AlgoBold(rp) ? rp->Font->tf_BoldSmear : 0) + rp->TxSpacing;
}

// Width of `count` characters read from `string` in steps of `step`.
LONG Width(const RastPort* rp, CONST_STRPTR string, ULONG count, LONG step) {
    if (rp->Font == nullptr || string == nullptr) return 0;
    LONG w = 0;
    for (ULONG i = 0; i < count; ++i) w += Advance(rp, static_cast<UBYTE>(string[static_cast<LONG>(i) * step]));
    return w;
}

}  // namespace

// Copies the font's metrics into the rastport, where drawing and measuring read them, and resets
// the spacing. AlgoStyle stays: bold asked for earlier is judged again against the new font. Null
// keeps the old font.
void SetFont(RastPort* rp, TextFont* font) {
    if (font == nullptr) return;
    rp->Font = font;
    rp->TxHeight = font->tf_YSize;
    rp->TxWidth = font->tf_XSize;
    rp->TxBaseline = font->tf_Baseline;
    rp->TxSpacing = 0;
}

// Only bits set in `enable` change: with bold active, style italic and enable bold plus italic
// leave italic alone. The result joins the font's own styles with the algorithmic ones.
ULONG SetSoftStyle(RastPort* rp, ULONG style, ULONG enable) {
    enable &= kAlgoStyles;
    rp->AlgoStyle = static_cast<UBYTE>((rp->AlgoStyle & ~enable) | (style & enable));
    return (rp->Font != nullptr ? rp->Font->tf_Style : 0) | rp->AlgoStyle;
}

// Each character: with JAM2 its cell (advance × font height) in the
// background pen first, then its ink, smeared one pixel right for
// algorithmic bold and slanted for algorithmic italic (each row moved
// right by half its height above the baseline), and an underline on the
// row below the baseline.
LONG Text(RastPort* rp, CONST_STRPTR string, ULONG count) {
    if (rp->Font == nullptr || string == nullptr || rp->BitMap == nullptr) return 0;
    // Stays empty for a rastport without a layer. Otherwise it is taken before the clip rectangles
    // are read and held until return, so they still hold while the pixels are written.
    std::unique_lock<std::recursive_mutex> lock;
    if (rp->Layer != nullptr) lock = std::unique_lock<std::recursive_mutex>(DisplayMutex());
    Rectangle clips[64];
    int n = ClipRects(rp, clips, 64);
    // Plots in the first rectangle that contains the point and stops, so a pixel is drawn at most
    // once; points outside all of them are dropped.
    auto plot = [&](LONG x, LONG y, bool on) {
        for (int i = 0; i < n; ++i) {
            if (x >= clips[i].MinX && x <= clips[i].MaxX && y >= clips[i].MinY && y <= clips[i].MaxY) {
                PlotPixel(rp, PixelRow(rp->BitMap, y) + x, on);
                return;
            }
        }
    };
    const FontFace* face = FaceOf(rp->Font);
    int smear = AlgoBold(rp) ? rp->Font->tf_BoldSmear : 0;
    bool italic = AlgoItalic(rp);
    // With baseline 12, row 0 moves 6 right, row 12 stays and row 15 moves 1 left, as the division
    // rounds towards zero.
    auto slant = [&](LONG row) { return italic ? (rp->TxBaseline - row) / 2 : 0; };
    // INVERSVID is masked out so that inverse JAM2 text still fills its background.
    bool jam2 = (rp->DrawMode & ~INVERSVID) == JAM2;
    LONG penX = rp->cp_x, baseY = rp->cp_y;
    LONG cellTop = baseY - rp->TxBaseline;
    std::vector<UBYTE> cell;
    for (ULONG i = 0; i < count; ++i) {
        const Glyph& g = GlyphOf(face, static_cast<UBYTE>(string[i]));
        int advance = g.advance + smear + rp->TxSpacing;
        // The cell spans the advance and any ink that hangs out of it.
        LONG h = rp->TxHeight;
        // The lowest row slants furthest left and the top row furthest right, so these two bound
        // all ink. Italic and bold with baseline 12, height 16, smear 1 and a glyph 8 wide with
        // left 0 and advance 8: left is -1, right is max(9, 15) = 15, and the cell is 16 wide.
        LONG left = std::min<LONG>(0, g.left + slant(h - 1));
        LONG right = std::max<LONG>(advance, g.left + g.width + smear + slant(0));
        LONG w = right - left;
        cell.assign(static_cast<size_t>(w) * h, 0);
        // `top` counts the baseline row too: baseline 12 and top 9 start the ink at row 4, and
        // rows 4 to 12 are nine.
        LONG inkTop = rp->TxBaseline + 1 - g.top;
        for (int y = 0; y < g.height; ++y) {
            LONG cy = inkTop + y;
            // The cell has only the font's height in rows; ink beyond it is cut.
            if (cy < 0 || cy >= h) continue;
            for (int x = 0; x < g.width; ++x) {
                if (!g.ink[static_cast<size_t>(y) * g.width + x]) continue;
                for (int s = 0; s <= smear; ++s)
                    cell[static_cast<size_t>(cy) * w + (g.left + x + s + slant(cy) - left)] = 1;
            }
        }
        // Skipped when the font has no row below the baseline. The line spans the advance only, so
        // the underlines of neighbours join without overlapping; column -left is the pen position.
        if ((rp->AlgoStyle & FSF_UNDERLINED) && rp->TxBaseline + 1 < h) {
            for (LONG x = -left; x < advance - left; ++x) cell[static_cast<size_t>(rp->TxBaseline + 1) * w + x] = 1;
        }
        for (LONG y = 0; y < h; ++y) {
            for (LONG x = 0; x < w; ++x) {
                bool on = cell[static_cast<size_t>(y) * w + x] != 0;
                bool inAdvance = x + left >= 0 && x + left < advance;
                // Background goes only inside the advance, while ink may hang out of it on either
                // side.
                if (on || (jam2 && inAdvance)) plot(penX + left + x, cellTop + y, on);
            }
        }
        penX += advance;
    }
    rp->cp_x = static_cast<WORD>(penX);
    Touch(rp);
    return 0;
}

WORD TextLength(RastPort* rp, CONST_STRPTR string, ULONG count) {
    return static_cast<WORD>(Width(rp, string, count, 1));
}

// The box is relative to the pen: height 16 and baseline 12 give rows -12 to 3. It is built from
// advances, not ink, so an italic overhang is not included. A negative count measures as 0.
void TextExtentOf(RastPort* rp, CONST_STRPTR string, LONG count, struct TextExtent* extent) {
    LONG w = Width(rp, string, static_cast<ULONG>(std::max<LONG>(count, 0)), 1);
    extent->te_Width = static_cast<UWORD>(w);
    extent->te_Height = rp->TxHeight;
    extent->te_Extent.MinX = 0;
    extent->te_Extent.MinY = static_cast<WORD>(-rp->TxBaseline);
    extent->te_Extent.MaxX = static_cast<WORD>(w > 0 ? w - 1 : 0);
    extent->te_Extent.MaxY = static_cast<WORD>(rp->TxHeight - rp->TxBaseline - 1);
}

// The most characters, taken from `string` in `strDirection` steps, whose
// width fits `width` and whose height fits `height`.
ULONG TextFit(RastPort* rp, CONST_STRPTR string, ULONG strLen, struct TextExtent* textExtent,
              const struct TextExtent* constrainingExtent, LONG strDirection, ULONG width, ULONG height) {
    // The constraining extent can only tighten the limits.
    if (constrainingExtent != nullptr) {
        width = std::min<ULONG>(width, constrainingExtent->te_Width);
        height = std::min<ULONG>(height, constrainingExtent->te_Height);
    }
    LONG step = strDirection < 0 ? -1 : 1;
    ULONG fit = 0;
    LONG used = 0;
    // Height is all or nothing: if the font is too tall, no character fits.
    if (rp->Font != nullptr && string != nullptr && rp->TxHeight <= height) {
        while (fit < strLen) {
            // Going backwards, `string` must point at the last character, and the index runs 0,
            // -1, -2. With advances of 8 and a width of 20, 8 and 16 pass and 24 stops the loop at
            // two characters.
            LONG next = used + Advance(rp, static_cast<UBYTE>(string[static_cast<LONG>(fit) * step]));
            if (next > static_cast<LONG>(width)) break;
            used = next;
            ++fit;
        }
    }
    if (textExtent != nullptr) {
        // Measuring zero characters fills in the vertical bounds; the width comes from the loop,
        // which alone knows the direction.
        TextExtentOf(rp, string, 0, textExtent);
        textExtent->te_Width = static_cast<UWORD>(used);
        textExtent->te_Extent.MaxX = static_cast<WORD>(used > 0 ? used - 1 : 0);
        if (fit == 0) textExtent->te_Height = 0;
    }
    return fit;
}

}  // namespace gfx
