// What every decoder shares: the size limit, true colour of few colours
// kept as pens, and bytes in memory read as a stream.
#include "datatypes/picture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace datatypes {

namespace {

const ULONG maxSide = 0x7FFF;
const ULONG maxPixels = 1UL << 25;

}  // namespace

bool SizeAllowed(ULONG width, ULONG height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

bool StartPicture(Picture* picture, ULONG width, ULONG height, UBYTE depth) {
    if (!SizeAllowed(width, height) || (depth == trueColourDepth && 3 * width > 0xFFFF)) return false;
    size_t pixels = size_t(width) * height;
    picture->width = width;
    picture->height = height;
    picture->depth = depth;
    picture->pens.assign(depth == trueColourDepth ? 0 : pixels, 0);
    picture->rgb.assign(depth == trueColourDepth ? 3 * pixels : 0, 0);
    picture->colours.clear();
    return true;
}

void KeepFewColoursAsPens(Picture* picture) {
    const std::vector<UBYTE>& rgb = picture->rgb;
    size_t count = rgb.size() / 3;
    auto key = [&rgb](size_t i) { return (ULONG(rgb[3 * i]) << 16) | (ULONG(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2]; };
    std::unordered_map<ULONG, UBYTE> own;
    std::vector<ColorRegister> colours;
    for (size_t i = 0; i < count; ++i) {
        if (own.count(key(i)) != 0) continue;
        if (own.size() == 256) return;  // a 257th colour: true colour it stays
        own[key(i)] = UBYTE(own.size());
        colours.push_back({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]});
    }
    picture->pens.resize(count);
    for (size_t i = 0; i < count; ++i) picture->pens[i] = own[key(i)];
    picture->colours = std::move(colours);
    picture->depth = 8;
    std::vector<UBYTE>().swap(picture->rgb);
}

ReadMore StreamOf(const UBYTE* data, size_t size) {
    auto at = std::make_shared<size_t>(0);
    return [data, size, at](UBYTE* buffer, size_t wanted) -> long {
        size_t count = std::min(wanted, size - *at);
        std::memcpy(buffer, data + *at, count);
        *at += count;
        return long(count);
    };
}

}  // namespace datatypes
