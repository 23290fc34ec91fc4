// What every decoder shares: the size limit, the reduction of true
// colour to pens, and bytes in memory read as a stream.
#include "datatypes/picture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace datatypes {

namespace {

const ULONG maxSide = 0x7FFF;
const ULONG maxPixels = 1UL << 25;

// The cube's levels: 6 of red, 7 of green (the eye's most sensitive), 6 of blue.
const int cubeRed = 6, cubeGreen = 7, cubeBlue = 6;

// Adding 127 rounds to the nearest level: with 6 levels, 25 gives 252 / 255 = 0 and 26 gives 257 /
// 255 = 1.
UBYTE Level(UBYTE value, int levels) {
    return static_cast<UBYTE>((value * (levels - 1) + 127) / 255);
}
UBYTE Gun(int level, int levels) {
    return static_cast<UBYTE>(level * 255 / (levels - 1));
}

}  // namespace

bool SizeAllowed(ULONG width, ULONG height) {
    // The side limits come before the product, which they keep below 2^30, so it cannot overflow a
    // 32-bit ULONG.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

bool StartPicture(Picture* picture, ULONG width, ULONG height, UBYTE depth) {
    if (!SizeAllowed(width, height)) return false;
    picture->width = width;
    picture->height = height;
    picture->depth = depth;
    picture->pens.assign(static_cast<size_t>(width) * height, 0);
    picture->colours.clear();
    return true;
}

// Expects `rgb` to hold three bytes for each pen, and `colours` to be empty as StartPicture leaves
// it, since a pen's number is its colour's index there.
void PensFromRgb(const std::vector<UBYTE>& rgb, Picture* picture) {
    size_t count = picture->pens.size();
    std::unordered_map<ULONG, UBYTE> own;
    for (size_t i = 0; i < count && own.size() <= 256; ++i) {
        ULONG key = (ULONG(rgb[3 * i]) << 16) | (ULONG(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
        if (own.count(key) == 0 && own.size() < 256) {
            // C++17 evaluates the right side first, so the size is taken before the key goes in
            // and the first colour gets pen 0.
            own[key] = static_cast<UBYTE>(own.size());
            picture->colours.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
        } else if (own.count(key) == 0) {
            own.clear();  // a 257th colour: the cube it is
            break;
        }
        picture->pens[i] = own[key];
    }
    // An empty map means the colours ran over 256; the pens set so far are then all overwritten
    // below.
    if (!own.empty()) return;
    picture->colours.clear();
    // Blue runs fastest, in step with the index computed below: white is (5 * 7 + 6) * 6 + 5 =
    // 251, the last of 252 entries.
    for (int r = 0; r < cubeRed; ++r)
        for (int g = 0; g < cubeGreen; ++g)
            for (int b = 0; b < cubeBlue; ++b)
                picture->colours.push_back({Gun(r, cubeRed), Gun(g, cubeGreen), Gun(b, cubeBlue)});
    for (size_t i = 0; i < count; ++i) {
        picture->pens[i] =
            static_cast<UBYTE>((Level(rgb[3 * i], cubeRed) * cubeGreen + Level(rgb[3 * i + 1], cubeGreen)) * cubeBlue +
                               Level(rgb[3 * i + 2], cubeBlue));
    }
}

MemoryStream StreamOf(const UBYTE* data, size_t size) {
    // The position is shared, so `rewind` also moves copies of `read`. The bytes themselves are
    // not copied and must outlive both.
    auto at = std::make_shared<size_t>(0);
    ReadMore read = [data, size, at](UBYTE* buffer, size_t wanted) -> long {
        size_t count = std::min(wanted, size - *at);
        std::memcpy(buffer, data + *at, count);
        *at += count;
        return long(count);
    };
    return {read, [at] { return (*at = 0), true; }};
}

}  // namespace datatypes
