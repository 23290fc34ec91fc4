// GIF pictures, through giflib: the first image, placed on its logical
// screen of the background colour. A file is read through giflib's input
// function as giflib asks for it, not held whole, and the image is
// decoded a line at a time straight onto the screen: the screen's size
// and the image's are checked before any of its pixels is read.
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

// Reads past the records before the first image; FALSE when there is none.
bool FindImage(GifFileType* gif) {
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
        if (type != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
        }
    }
}

// The rows of an interlaced image come in four passes.
std::vector<LONG> RowOrder(LONG height, bool interlaced) {
    std::vector<LONG> order;
    const LONG starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (LONG y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1) order.push_back(y);
    }
    return order;
}

LONG Place(GifFileType* gif, Picture* picture) {
    if (!SizeAllowed(ULONG(gif->SWidth), ULONG(gif->SHeight)) || !FindImage(gif)) return DTERROR_INVALID_DATA;
    const GifImageDesc& d = gif->Image;
    if (!SizeAllowed(ULONG(d.Width), ULONG(d.Height))) return DTERROR_INVALID_DATA;
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (map == nullptr || map->ColorCount < 1) return DTERROR_INVALID_DATA;
    if (!StartPicture(picture, ULONG(gif->SWidth), ULONG(gif->SHeight), 8)) return DTERROR_INVALID_DATA;
    for (int i = 0; i < map->ColorCount; ++i) {
        picture->colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    auto background = UBYTE(gif->SBackGroundColor < map->ColorCount ? gif->SBackGroundColor : 0);
    std::fill(picture->pens.begin(), picture->pens.end(), background);
    std::vector<GifPixelType> line(size_t(d.Width));
    for (LONG y : RowOrder(d.Height, d.Interlace)) {
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return DTERROR_INVALID_DATA;
        LONG py = d.Top + y;
        if (py < 0 || ULONG(py) >= picture->height) continue;
        for (LONG x = 0; x < d.Width; ++x) {
            LONG px = d.Left + x;
            if (px < 0 || ULONG(px) >= picture->width) continue;
            picture->pens[size_t(py) * picture->width + px] = line[x] < map->ColorCount ? line[x] : background;
        }
    }
    return 0;
}

}  // namespace

LONG DecodeGifStream(const ReadMore& read, Picture* picture) {
    int error = 0;
    GifFileType* gif = DGifOpen(const_cast<ReadMore*>(&read), ReadBytes, &error);
    if (gif == nullptr) return DTERROR_INVALID_DATA;
    LONG result = Place(gif, picture);
    DGifCloseFile(gif, &error);
    return result;
}

LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture) {
    return DecodeGifStream(StreamOf(data, size), picture);
}

}  // namespace datatypes
