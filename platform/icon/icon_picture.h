// An icon's picture: PNG bytes to and from RGBA pixels, and the pens and
// mask the Workbench draws with.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace icon {

// Icons are small; a larger picture counts as broken.
constexpr UWORD kMaxPictureSide = 256;

struct Picture {
    UWORD width = 0;
    UWORD height = 0;
    std::vector<UBYTE> rgba;  // width × height × 4 bytes
};

// FALSE for bytes that are not a PNG libpng can read, or a picture larger
// than kMaxPictureSide either way.
bool DecodePng(const std::string& png, Picture& picture);
// FALSE when libpng cannot write it (or it is empty).
bool EncodePng(const Picture& picture, std::string& png);

// Each pixel as the nearest standard pen and as drawn (1) or not (0).
void MapToPens(const Picture& picture, std::vector<UBYTE>& pens, std::vector<UBYTE>& mask);
// The picture of the selected icon: the same, darker.
Picture Darkened(const Picture& picture);

}  // namespace icon
