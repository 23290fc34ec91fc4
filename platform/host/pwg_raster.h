// PWG raster (the page images of driverless printing, "RaS2"), decoded
// page by page into pixels a printer dump takes: 1-bit black and 8-bit
// grey (sGray) as grey, one byte a pixel, and 8-bit colour (sRGB) as three
// bytes a pixel. Every other
// colour space or depth is refused with the reason, as is a page larger
// than the limits below, so that a hostile header cannot make it take
// unbounded memory.
//
// A page is its header of 1796 bytes (big-endian numbers; the width,
// height, resolution, depths and colour space are what is read) and its
// lines, compressed: each group of identical lines is a repeat count (one
// less than the lines) and one line of runs: a byte n of 0 to 127 and one
// pixel, repeated n + 1 times; a byte of 129 to 255 and 257 - n pixels as
// they are; 128 clears the rest of the line to white. A pixel of 1-bit
// black is a byte of eight.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace bridge {

inline constexpr ULONG kPwgMaxWidth = 21845;                 // a line of true colour fits a bitmap's row
inline constexpr ULONG kPwgMaxHeight = 65535;                // a bitmap's rows
inline constexpr UQUAD kPwgMaxPageBytes = UQUAD(512) << 20;  // the pixels of one page

struct PwgPage {
    ULONG width = 0, height = 0;
    ULONG xDpi = 0, yDpi = 0;
    ULONG bytesPerPixel = 0;  // 1: grey (0 black), 3: RGB
    std::vector<UBYTE> pixels;
};

class PwgRasterReader {
public:
    // Reads from `fd` (the caller's) at its current offset, which must be
    // the start of the document.
    explicit PwgRasterReader(int fd) : fd_(fd) {}

    // The next page into *page: TRUE with it; FALSE at the end, with *why
    // empty, or for a broken document with *why saying what is wrong.
    bool NextPage(PwgPage* page, std::string* why);

private:
    bool Read(UBYTE* to, size_t size);
    bool ReadByte(UBYTE* byte) { return Read(byte, 1); }

    int fd_;
    bool started_ = false;
    std::vector<UBYTE> buffer_;
    size_t at_ = 0;
};

}  // namespace bridge
