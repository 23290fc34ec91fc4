// JPEG pictures, through libjpeg: decoded to RGB and reduced to 256 pens,
// without dithering (the printer dithers). A file is decoded as it is
// read, through a source manager of ours, so that a large picture's file
// is never held whole beside the picture; it is read twice: once at half
// its size through libjpeg's own two-pass quantiser for the colour map,
// then at full size mapped to it row by row, so that the picture is never
// held whole in true colour either (the quantiser holds the half-size
// picture, a quarter of that; an eighth would lose thin dark lines).
#include <csetjmp>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// libjpeg reports a broken file by calling error_exit, which must not
// return: it jumps back into Decode.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}
void Silent(j_common_ptr) {}

// The source: a buffer that `read` refills.
struct StreamSource {
    jpeg_source_mgr manager;
    const ReadMore* read;
    std::vector<JOCTET> buffer;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// At the end of the file (or a failed read, which the caller learns of
// from its reader) an end marker, as libjpeg's own sources give, so that
// a cut file ends where it ends.
boolean FillBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    long got = (*source->read)(source->buffer.data(), source->buffer.size());
    if (got <= 0) {
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer.data();
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void SkipData(j_decompress_ptr info, long count) {
    jpeg_source_mgr* source = info->src;
    if (count <= 0) return;
    while (size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        FillBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

// One read of the file, in true colour. Without `picture`: at half its
// size through libjpeg's two-pass colour reduction, which holds the whole
// picture it reduces, for the colours of its map. With `picture`: the
// pens at full size, mapped to `colours` in a single pass, so that the
// picture is never held in true colour.
// Nothing with a destructor lives in this frame between setjmp and the
// end, so the jump skips nothing.
LONG Read(StreamSource* source, std::vector<ColorRegister>* colours, Picture* picture) {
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
    info.src = &source->manager;
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.quantize_colors = TRUE;
    info.dither_mode = JDITHER_NONE;
    if (!picture) {
        info.scale_num = 1;
        info.scale_denom = 2;
        info.desired_number_of_colors = 256;
        info.two_pass_quantize = TRUE;
        jpeg_start_decompress(&info);  // makes the map
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            colours->push_back({info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]});
        }
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.colormap =
        (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, JDIMENSION(colours->size()), 3);
    for (size_t i = 0; i < colours->size(); ++i) {
        info.colormap[0][i] = (*colours)[i].red;
        info.colormap[1][i] = (*colours)[i].green;
        info.colormap[2][i] = (*colours)[i].blue;
    }
    info.actual_number_of_colors = int(colours->size());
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
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    picture->colours = *colours;
    return 0;
}

}  // namespace

LONG DecodeJpegStream(const ReadMore& read, const Rewind& rewind, Picture* picture) {
    StreamSource source{};
    source.read = &read;
    source.buffer.resize(65536);
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillBuffer;
    source.manager.skip_input_data = SkipData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    std::vector<ColorRegister> colours;
    if (LONG error = Read(&source, &colours, nullptr)) return error;
    if (colours.empty() || !rewind()) return DTERROR_INVALID_DATA;
    source.manager.bytes_in_buffer = 0;
    return Read(&source, &colours, picture);
}

LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture) {
    MemoryStream stream = StreamOf(data, size);
    return DecodeJpegStream(stream.read, stream.rewind, picture);
}

}  // namespace datatypes
