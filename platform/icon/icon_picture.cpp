// The picture codec and pen mapping; see icon_picture.h.
//
// libpng's simplified interface does the decoding and encoding: it reports
// failures by result, never by a jump through the caller's frames.
#include "icon/icon_picture.h"

#include <png.h>

#include "intuition/intuition_platform.h"

namespace icon {

namespace {

// A mask entry is only 0 or 1, so partial alpha is cut here: 128 counts as drawn, 127 does not.
constexpr UBYTE kDrawnAlpha = 128;

// The squared distance is enough, as results are only compared with each other; its maximum, 3 ×
// 255 × 255 = 195075, fits an int.
int Distance(const UBYTE* a, const UBYTE* b) {
    int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
}

UBYTE NearestPen(const UBYTE* rgb) {
    UBYTE best = 0;
    int bestDistance = Distance(rgb, intui::StandardColour(0));
    for (int pen = 1; pen < intui::kStandardColours; ++pen) {
        int distance = Distance(rgb, intui::StandardColour(pen));
        // Strictly less, so of equally near pens the lowest number wins.
        if (distance < bestDistance) {
            best = static_cast<UBYTE>(pen);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

// `picture` is assigned only once decoding has succeeded, so after a failure PictureOf can try the
// next source with the same object.
bool DecodePng(const std::string& png, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    // Checked before the pixels are allocated, which bounds the buffer to 256 × 256 × 4 = 262144
    // bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<UBYTE> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<UWORD>(image.width);
    picture.height = static_cast<UWORD>(image.height);
    picture.rgba = std::move(pixels);
    return true;
}

bool EncodePng(const Picture& picture, std::string& png) {
    // libpng gets only a pointer to the pixels, so their number must match the dimensions or it
    // would read past the end.
    if (picture.width == 0 || picture.height == 0 || picture.rgba.size() != size_t{picture.width} * picture.height * 4)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size; the next one writes the bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr)) return false;
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, picture.rgba.data(), 0, nullptr)) return false;
    png.resize(size);
    return true;
}

// An undrawn pixel keeps pen 0, which is also a real pen, so only the mask tells them apart.
void MapToPens(const Picture& picture, std::vector<UBYTE>& pens, std::vector<UBYTE>& mask) {
    size_t count = size_t{picture.width} * picture.height;
    pens.assign(count, 0);
    mask.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const UBYTE* pixel = &picture.rgba[i * 4];
        if (pixel[3] < kDrawnAlpha) continue;
        pens[i] = NearestPen(pixel);
        mask[i] = 1;
    }
}

Picture Darkened(const Picture& picture) {
    Picture dark = picture;
    for (size_t i = 0; i < dark.rgba.size(); i += 4) {
        // Alpha is left alone, so MapToPens gives the same mask for both pictures; a component of
        // 255 becomes 153.
        for (size_t c = 0; c < 3; ++c) dark.rgba[i + c] = static_cast<UBYTE>(dark.rgba[i + c] * 3 / 5);
    }
    return dark;
}

}  // namespace icon
