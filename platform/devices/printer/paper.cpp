// PaperOf; see paper.h.
#include "devices/printer/paper.h"

#include "platform/preferences.h"

namespace printer {

// Neither side may be under 500 mils, two margins, or PictureSize's unsigned subtraction wraps.
PaperSize PaperOf(UBYTE paperSize) {
    switch (paperSize) {
        case PAPER_LETTER:
            return {8500, 11000};
        case PAPER_LEGAL:
            return {8500, 14000};
        default:
            // Millimetres convert by 1000 / 25.4, rounded: 210 gives 8267.7, so 8268.
            return {8268, 11693};  // 210 × 297 mm
    }
}

}  // namespace printer
