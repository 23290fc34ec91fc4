// GIF pictures, through giflib: the first image, placed on its logical
// screen of the background colour.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

struct Source {
    const UBYTE* data;
    size_t size;
    size_t at;
};

int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    size_t count = std::min(size_t(length), source->size - source->at);
    std::memcpy(buffer, source->data + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

LONG Place(const GifFileType* gif, Picture* picture) {
    if (gif->ImageCount < 1 || !StartPicture(picture, ULONG(gif->SWidth), ULONG(gif->SHeight), 8))
        return DTERROR_INVALID_DATA;
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (map == nullptr || map->ColorCount < 1 || image.RasterBits == nullptr) return DTERROR_INVALID_DATA;
    for (int i = 0; i < map->ColorCount; ++i) {
        picture->colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    auto background = UBYTE(gif->SBackGroundColor < map->ColorCount ? gif->SBackGroundColor : 0);
    std::fill(picture->pens.begin(), picture->pens.end(), background);
    const GifImageDesc& d = image.ImageDesc;
    for (LONG y = 0; y < d.Height; ++y) {
        for (LONG x = 0; x < d.Width; ++x) {
            LONG px = d.Left + x, py = d.Top + y;
            if (px < 0 || py < 0 || ULONG(px) >= picture->width || ULONG(py) >= picture->height) continue;
            GifByteType pen = image.RasterBits[size_t(y) * d.Width + x];
            picture->pens[size_t(py) * picture->width + px] = pen < map->ColorCount ? pen : background;
        }
    }
    return 0;
}

}  // namespace

LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture) {
    Source source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
    if (gif == nullptr) return DTERROR_INVALID_DATA;
    // The screen's size is known before the images are read into memory.
    bool fits = SizeAllowed(ULONG(gif->SWidth), ULONG(gif->SHeight));
    LONG result = fits && DGifSlurp(gif) == GIF_OK ? Place(gif, picture) : DTERROR_INVALID_DATA;
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace datatypes
