// PNG pictures, through libpng: every kind of PNG becomes pens and a
// colour map (libpng's own reduction for deep ones), with transparent
// parts on white paper. A file is decoded as it is read, so that a large
// picture's file is never held whole beside the picture.
#include <png.h>

#include <cstdio>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// The read of `image`, begun, to its end; it frees the image.
LONG FinishPng(png_image* image, Picture* picture) {
    image->format = PNG_FORMAT_RGB_COLORMAP;
    if (!StartPicture(picture, image->width, image->height, 8)) {
        png_image_free(image);
        return DTERROR_INVALID_DATA;
    }
    std::vector<UBYTE> colourMap(PNG_IMAGE_COLORMAP_SIZE(*image));
    png_color paper{255, 255, 255};
    if (!png_image_finish_read(image, &paper, picture->pens.data(), 0, colourMap.data())) {
        return DTERROR_INVALID_DATA;  // finish_read has freed the image
    }
    for (png_uint_32 i = 0; i < image->colormap_entries; ++i) {
        picture->colours.push_back({colourMap[3 * i], colourMap[3 * i + 1], colourMap[3 * i + 2]});
    }
    return 0;
}

ssize_t ReadCookie(void* cookie, char* buffer, size_t size) {
    return (*static_cast<const ReadMore*>(cookie))(reinterpret_cast<UBYTE*>(buffer), size);
}

}  // namespace

LONG DecodePng(const UBYTE* data, size_t size, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return DTERROR_INVALID_DATA;
    return FinishPng(&image, picture);
}

// libpng's simplified reader takes memory or a stdio stream; the stream
// here is one over `read`.
LONG DecodePngStream(const ReadMore& read, Picture* picture) {
    cookie_io_functions_t functions{ReadCookie, nullptr, nullptr, nullptr};
    FILE* file = fopencookie(const_cast<ReadMore*>(&read), "r", functions);
    if (file == nullptr) return DTERROR_NOT_ENOUGH_MEMORY;
    setvbuf(file, nullptr, _IOFBF, 65536);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    LONG result = png_image_begin_read_from_stdio(&image, file) ? FinishPng(&image, picture) : DTERROR_INVALID_DATA;
    std::fclose(file);
    return result;
}

}  // namespace datatypes
