// PNG pictures, through libpng: every kind of PNG is read as red, green,
// blue and alpha, put on white paper where it is transparent, and kept in
// true colour, or as pens when it has at most 256 colours. A file is
// decoded as it is read, so that a large picture's file is never held
// whole beside the picture. The header's size is checked before any
// pixel is decoded, and no chunk may make libpng hold more than a
// picture's worth of memory.
#include <png.h>

#include <csetjmp>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// The most one chunk's data (a text, a profile, unpacked) may take.
const png_alloc_size_t maxChunkBytes = png_alloc_size_t(8) << 20;

// Chunks of words and tables a printed picture does not need: skipped as
// they are read, never held (libpng would hold each whole first).
const png_byte skippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0pCAL\0sCAL\0";

void Fatal(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Quiet(png_structp, png_const_charp) {}

// libpng wants `length` bytes, all of them.
void ReadData(png_structp png, png_bytep buffer, size_t length) {
    const ReadMore& read = *static_cast<const ReadMore*>(png_get_io_ptr(png));
    while (length > 0) {
        long got = read(buffer, length);
        if (got <= 0) png_error(png, "cut");
        buffer += got;
        length -= size_t(got);
    }
}

// A row of red, green, blue and alpha onto white, into the picture's row y.
void OnPaper(const png_byte* rgba, ULONG y, Picture* picture) {
    UBYTE* out = picture->rgb.data() + size_t(y) * picture->width * 3;
    for (ULONG x = 0; x < picture->width; ++x, rgba += 4, out += 3) {
        for (int gun = 0; gun < 3; ++gun) out[gun] = UBYTE((rgba[gun] * rgba[3] + 255 * (255 - rgba[3]) + 127) / 255);
    }
}

// The pixels of the image whose header has been read: straight into the
// picture's rows, or as red, green, blue and alpha through `rows` when it
// has transparent parts. libpng's errors jump back into Decode; nothing
// with a destructor lives in this frame.
LONG ReadPixels(png_structp png, png_infop info, std::vector<png_byte>* rows, Picture* picture) {
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!StartPicture(picture, width, height, trueColourDepth)) return DTERROR_INVALID_DATA;
    bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // An interlaced image with alpha comes back pass by pass into every row.
    bool whole = alpha && passes > 1;
    rows->resize(alpha ? size_t(width) * 4 * (whole ? height : 1) : 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = !alpha ? picture->rgb.data() + size_t(y) * width * 3
                                   : rows->data() + (whole ? size_t(y) * width * 4 : 0);
            png_read_row(png, row, nullptr);
            if (alpha && !whole) OnPaper(row, y, picture);
        }
    }
    for (png_uint_32 y = 0; whole && y < height; ++y) OnPaper(rows->data() + size_t(y) * width * 4, y, picture);
    return 0;
}

// `rows` and `result` are made before the jump's mark, and `result` is
// only set once the pixels are read, so the jump loses nothing.
LONG Decode(const ReadMore& read, Picture* picture) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
    if (png == nullptr) return DTERROR_NOT_ENOUGH_MEMORY;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> rows;
    LONG result = DTERROR_INVALID_DATA;
    if (info != nullptr && !setjmp(png_jmpbuf(png))) {
        png_set_read_fn(png, const_cast<ReadMore*>(&read), ReadData);
        png_set_user_limits(png, 0x7FFF, 0x7FFF);
        png_set_chunk_malloc_max(png, maxChunkBytes);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skippedChunks, int(sizeof skippedChunks / 5));
        png_read_info(png, info);
        if (SizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info))) {
            result = ReadPixels(png, info, &rows, picture);
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (result == 0) KeepFewColoursAsPens(picture);
    return result;
}

}  // namespace

LONG DecodePng(const UBYTE* data, size_t size, Picture* picture) {
    return Decode(StreamOf(data, size), picture);
}

LONG DecodePngStream(const ReadMore& read, Picture* picture) {
    return Decode(read, picture);
}

}  // namespace datatypes
