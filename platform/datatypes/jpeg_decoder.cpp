// JPEG pictures, through libjpeg: decoded to RGB (or grey) and reduced to
// 256 pens by libjpeg's own two-pass quantiser, without dithering (the
// printer dithers).
#include <csetjmp>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// libjpeg reports a broken file by calling error_exit, which must not
// return: it jumps back into DecodeJpeg.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}
void Silent(j_common_ptr) {}

}  // namespace

// Nothing with a destructor lives in this frame between setjmp and the
// end, so the jump skips nothing.
LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    errors.manager.output_message = Silent;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return DTERROR_INVALID_DATA;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = 256;
    info.two_pass_quantize = TRUE;
    info.dither_mode = JDITHER_NONE;
    jpeg_calc_output_dimensions(&info);
    if (!StartPicture(picture, info.output_width, info.output_height, 8)) {
        jpeg_destroy_decompress(&info);
        return DTERROR_INVALID_DATA;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture->pens.data() + size_t(info.output_scanline) * picture->width;
        jpeg_read_scanlines(&info, &row, 1);
    }
    bool grey = info.out_color_components == 1;
    for (int i = 0; i < info.actual_number_of_colors; ++i) {
        UBYTE red = info.colormap[0][i];
        picture->colours.push_back({red, grey ? red : info.colormap[1][i], grey ? red : info.colormap[2][i]});
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace datatypes
