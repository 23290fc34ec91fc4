// The paper sizes of the printer preferences and the margin every driver
// keeps around its pages.
#pragma once

#include "platform/types.h"

namespace printer {

struct PaperSize {
    ULONG widthMils;  // thousandths of an inch
    ULONG heightMils;
};

// The size of a PAPER_ setting (A4 for one not known).
PaperSize PaperOf(UBYTE paperSize);

// Left, right, top and bottom, in thousandths of an inch.
const ULONG kMarginMils = 250;

}  // namespace printer
