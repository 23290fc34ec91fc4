// What every decoder shares: the size limit, true colour of few colours
// kept as pens, and bytes in memory read as a stream.
#include "datatypes/picture.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace datatypes {

namespace {

const ULONG maxSide = 0x7FFF;
const ULONG maxPixels = 1UL << 25;

}  // namespace

bool SizeAllowed(ULONG width, ULONG height) {
    // The sides are tested before the product: two sides of at most 0x7FFF multiply to less than
    // 2^30, so width * height cannot wrap in 32 bits.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

bool SizePicture(Picture* picture, ULONG width, ULONG height, UBYTE depth) {
    // A row of 21845 pixels takes 65535 bytes and passes; 21846 would take 65538 and is refused,
    // with the picture left untouched.
    if (!SizeAllowed(width, height) || (depth == trueColourDepth && 3 * width > 0xFFFF)) return false;
    picture->width = width;
    picture->height = height;
    picture->depth = depth;
    picture->colours.clear();
    return true;
}

bool StartPicture(Picture* picture, ULONG width, ULONG height, UBYTE depth) {
    if (!SizePicture(picture, width, height, depth)) return false;
    size_t pixels = size_t(width) * height;
    // One of pens and rgb gets zeroed room and the other is emptied, so a reused picture keeps no
    // old pixels.
    picture->pens.assign(depth == trueColourDepth ? 0 : pixels, 0);
    picture->rgb.assign(depth == trueColourDepth ? 3 * pixels : 0, 0);
    return true;
}

bool FewColours::Add(const UBYTE* rgb, size_t count) {
    for (size_t i = 0; i < count && !many_; ++i, rgb += 3) {
        ULONG key = ULONG(rgb[0]) << 16 | ULONG(rgb[1]) << 8 | rgb[2];
        auto found = own_.find(key);
        if (found != own_.end()) {
            pens_.push_back(found->second);
            continue;
        }
        // Tested before the new colour is stored, so the 256th gets pen 255, the last a UBYTE
        // holds.
        many_ = own_.size() == 256;
        if (many_) break;  // a 257th colour: true colour it stays
        UBYTE pen = UBYTE(own_.size());
        own_.emplace(key, pen);
        pens_.push_back(pen);
        colours_.push_back({rgb[0], rgb[1], rgb[2]});
    }
    if (many_) {
        // The swap gives the memory back, which clear would keep.
        std::vector<UBYTE>().swap(pens_);
        own_.clear();
    }
    return !many_;
}

// Moves the arrays out, so it works once for each count.
void FewColours::MakePens(Picture* picture) {
    picture->pens = std::move(pens_);
    picture->colours = std::move(colours_);
    picture->depth = 8;
    std::vector<UBYTE>().swap(picture->rgb);
}

void KeepFewColoursAsPens(Picture* picture) {
    FewColours colours;
    if (colours.Add(picture->rgb.data(), picture->rgb.size() / 3)) colours.MakePens(picture);
}

ReadMore StreamOf(const UBYTE* data, size_t size) {
    // Copies of the returned function share this position; the bytes themselves are not copied and
    // must outlive them.
    auto at = std::make_shared<size_t>(0);
    return [data, size, at](UBYTE* buffer, size_t wanted) -> long {
        size_t count = std::min(wanted, size - *at);
        std::memcpy(buffer, data + *at, count);
        *at += count;
        return long(count);
    };
}

}  // namespace datatypes
