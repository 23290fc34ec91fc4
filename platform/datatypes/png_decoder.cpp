// PNG pictures, through libpng: every kind of PNG becomes pens and a
// colour map (libpng's own reduction for deep ones), with transparent
// parts on white paper.
#include <png.h>

#include "datatypes/picture.h"

namespace datatypes {

LONG DecodePng(const UBYTE* data, size_t size, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return DTERROR_INVALID_DATA;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    if (!StartPicture(picture, image.width, image.height, 8)) {
        png_image_free(&image);
        return DTERROR_INVALID_DATA;
    }
    std::vector<UBYTE> colourMap(PNG_IMAGE_COLORMAP_SIZE(image));
    png_color paper{255, 255, 255};
    if (!png_image_finish_read(&image, &paper, picture->pens.data(), 0, colourMap.data())) {
        return DTERROR_INVALID_DATA;  // finish_read has freed the image
    }
    for (png_uint_32 i = 0; i < image.colormap_entries; ++i) {
        picture->colours.push_back({colourMap[3 * i], colourMap[3 * i + 1], colourMap[3 * i + 2]});
    }
    return 0;
}

}  // namespace datatypes
