// PictureSize; see picture_size.h. The rules, in order:
// 1. Each way, the destination is the paper's printable size (FULLCOLS,
//    FULLROWS), a fraction of it (FRACCOLS, FRACROWS: of 0xFFFFFFFF),
//    thousandths of an inch (MILCOLS, MILROWS) or dots.
// 2. Both 0: one dot a pixel. One 0: from the other in the source's
//    proportions.
// 3. ASPECT: the largest size in the source's proportions within both.
// 4. Integer scaling: each way a whole multiple of the source (the same
//    one both ways with ASPECT), where the source fits at least once.
// 5. What is larger than the paper or the limits shrinks to fit, in its
//    own proportions.
#include "devices/printer/picture_size.h"

#include <algorithm>

#include "devices/printer/paper.h"

namespace printer {

namespace {

typedef unsigned long long Wide;

ULONG Destination(LONG given, UWORD special, UWORD full, UWORD fraction, UWORD mils, ULONG printable, ULONG dpi) {
    if (special & full) return printable;
    if (special & fraction) return ULONG(Wide(printable) * ULONG(given) / 0xFFFFFFFFull);
    if (given <= 0) return 0;
    if (special & mils) return ULONG(Wide(given) * dpi / 1000);
    return ULONG(given);
}

}  // namespace

Dots PictureSize(const IODRPReq& request, const Preferences& preferences, ULONG dpi) {
    const Wide sourceWidth = request.io_SrcWidth, sourceHeight = request.io_SrcHeight;
    PaperSize paper = PaperOf(preferences.PaperSize);
    ULONG widest = (paper.widthMils - 2 * kMarginMils) * dpi / 1000;
    ULONG highest = (paper.heightMils - 2 * kMarginMils) * dpi / 1000;
    if (preferences.PrintMaxWidth) widest = std::min<ULONG>(widest, preferences.PrintMaxWidth * dpi / 10);
    if (preferences.PrintMaxHeight) highest = std::min<ULONG>(highest, preferences.PrintMaxHeight * dpi / 10);
    widest = std::max<ULONG>(widest, 1);
    highest = std::max<ULONG>(highest, 1);

    const UWORD special = request.io_Special;
    Wide width =
        Destination(request.io_DestCols, special, SPECIAL_FULLCOLS, SPECIAL_FRACCOLS, SPECIAL_MILCOLS, widest, dpi);
    Wide height =
        Destination(request.io_DestRows, special, SPECIAL_FULLROWS, SPECIAL_FRACROWS, SPECIAL_MILROWS, highest, dpi);
    if (width == 0 && height == 0) {
        width = sourceWidth;
        height = sourceHeight;
    } else if (width == 0) {
        width = height * sourceWidth / sourceHeight;
    } else if (height == 0) {
        height = width * sourceHeight / sourceWidth;
    } else if (special & SPECIAL_ASPECT) {
        // The tighter way decides.
        if (width * sourceHeight < height * sourceWidth) {
            height = width * sourceHeight / sourceWidth;
        } else {
            width = height * sourceWidth / sourceHeight;
        }
    }
    if (preferences.PrintScaling == SCALE_INTEGER) {
        Wide across = std::max<Wide>(width / sourceWidth, 1), down = std::max<Wide>(height / sourceHeight, 1);
        if (special & SPECIAL_ASPECT) across = down = std::min(across, down);
        if (width >= sourceWidth) width = sourceWidth * across;
        if (height >= sourceHeight) height = sourceHeight * down;
    }
    if (width > widest || height > highest) {
        if (width * highest > height * widest) {
            height = height * widest / width;
            width = widest;
        } else {
            width = width * highest / height;
            height = highest;
        }
    }
    return {ULONG(std::max<Wide>(width, 1)), ULONG(std::max<Wide>(height, 1))};
}

}  // namespace printer
