// GIF pictures, through giflib: the first image, placed on its logical
// screen of the background colour. A file is read through giflib's input
// function as giflib asks for it, not held whole.
#include <gif_lib.h>

#include <algorithm>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// giflib wants `length` bytes at a time, all of them but at the end.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
    const ReadMore& read = *static_cast<const ReadMore*>(gif->UserData);
    int count = 0;
    while (count < length) {
        long got = read(buffer + count, size_t(length - count));
        if (got <= 0) break;
        count += int(got);
    }
    return count;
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

LONG DecodeGifStream(const ReadMore& read, Picture* picture) {
    int error = 0;
    GifFileType* gif = DGifOpen(const_cast<ReadMore*>(&read), ReadBytes, &error);
    if (gif == nullptr) return DTERROR_INVALID_DATA;
    // The screen's size is known before the images are read into memory.
    bool fits = SizeAllowed(ULONG(gif->SWidth), ULONG(gif->SHeight));
    LONG result = fits && DGifSlurp(gif) == GIF_OK ? Place(gif, picture) : DTERROR_INVALID_DATA;
    DGifCloseFile(gif, &error);
    return result;
}

LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture) {
    return DecodeGifStream(StreamOf(data, size).read, picture);
}

}  // namespace datatypes
