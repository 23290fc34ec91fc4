// PostScript rendered back by ghostscript, and the picture found on the
// page, to compare with the test picture (support/test_picture.h).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/test_picture.h"

// Tolerance: ghostscript paints the picture's samples as they are, so
// over blocks of 4 × 4 source pixels each channel's mean lies within 12
// (of 255) of the source's; a picture mirrored, turned or with swapped
// channels differs by more than 100 somewhere, and a wrong scale or
// aspect shows in the rectangle's size first.
const int kContinuousTolerance = 12;

// A page as ghostscript draws it.
struct Page {
    ULONG width = 0;
    ULONG height = 0;
    std::vector<UBYTE> rgb;
    const UBYTE* At(ULONG x, ULONG y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Runs ghostscript on the PostScript file `in` with `device` at `dpi`
// into `out` (which may hold %d for the page's number); TRUE when it
// succeeded.
inline bool Ghostscript(const std::string& in, const std::string& device, int dpi, const std::string& out) {
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " -r" + std::to_string(dpi) +
                          " '-sOutputFile=" + out + "' '" + in + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The next number of a PPM header, past blanks and comment lines.
inline ULONG PpmHeaderNumber(std::istream& in) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 16, '\n');
    ULONG number = 0;
    in >> number;
    return number;
}

// A page that ghostscript's ppmraw device wrote; empty when it is none.
inline Page ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Page page;
    in >> magic;
    page.width = PpmHeaderNumber(in);
    page.height = PpmHeaderNumber(in);
    PpmHeaderNumber(in);  // the largest sample
    in.get();
    page.rgb.resize(size_t(page.width) * page.height * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), std::streamsize(page.rgb.size()));
    return magic == "P6" ? page : Page{};
}

// The picture on the page: the smallest rectangle of what is not white.
inline RgbImage Marked(const Page& page) {
    ULONG left = page.width, right = 0, top = page.height, bottom = 0;
    for (ULONG y = 0; y < page.height; ++y) {
        for (ULONG x = 0; x < page.width; ++x) {
            const UBYTE* dot = page.At(x, y);
            if (dot[0] > 250 && dot[1] > 250 && dot[2] > 250) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    RgbImage image;
    if (right < left) return image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    for (ULONG y = top; y <= bottom; ++y) {
        for (ULONG x = left; x <= right; ++x)
            image.pixels.push_back({page.At(x, y)[0], page.At(x, y)[1], page.At(x, y)[2]});
    }
    return image;
}
