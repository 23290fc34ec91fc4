// JPEG pictures, through libjpeg: decoded to true colour, kept as pens
// when there are at most 256 colours (a grey picture). A file is decoded
// as it is read, through a source manager of ours, so that a large
// picture's file is never held whole beside the picture. The header's
// size is checked before anything is decoded, and libjpeg's own memory
// (a progressive file's coefficients) is bounded. A whole baseline JPEG of
// colour keeps its file's bytes too, for a printer that reads JPEG.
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

// The source: a buffer that `read` refills. Every byte read is kept too,
// up to maxKeptBytes (beyond, `kept` is emptied and `tooLong` set); `cut`
// tells that the file ended before its end marker.
struct StreamSource {
    jpeg_source_mgr manager;
    const ReadMore* read;
    std::vector<JOCTET> buffer;
    std::vector<UBYTE>* kept;
    bool cut;
    bool tooLong;
};

const size_t maxKeptBytes = size_t(64) << 20;

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// At the end of the file (or a failed read, which the caller learns of
// from its reader) an end marker, as libjpeg's own sources give, so that
// a cut file ends where it ends.
boolean FillBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    long got = (*source->read)(source->buffer.data(), source->buffer.size());
    if (got > 0 && !source->tooLong) {
        source->kept->insert(source->kept->end(), source->buffer.begin(), source->buffer.begin() + got);
        source->tooLong = source->kept->size() > maxKeptBytes;
        if (source->tooLong) std::vector<UBYTE>().swap(*source->kept);
    }
    if (got <= 0) {
        source->cut = true;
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

// What libjpeg may take for itself: a progressive picture of the largest
// size holds its coefficients, 2 bytes a sample.
const long maxLibraryMemory = 256L << 20;

// The read of the file. Nothing with a destructor lives in this frame
// between setjmp and the end, so the jump skips nothing.
LONG Read(StreamSource* source, Picture* picture) {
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
    info.mem->max_memory_to_use = maxLibraryMemory;
    info.src = &source->manager;
    jpeg_read_header(&info, TRUE);
    // What a printer's DCTDecode reads: 8-bit baseline YCbCr, Huffman coded.
    bool printable = !info.progressive_mode && !info.arith_code && info.data_precision == 8 &&
                     info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (!StartPicture(picture, info.output_width, info.output_height, trueColourDepth)) {
        jpeg_destroy_decompress(&info);
        return DTERROR_INVALID_DATA;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture->rgb.data() + size_t(info.output_scanline) * picture->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // The file to its end marker, if it was whole and sound.
    std::vector<UBYTE>& kept = *source->kept;
    if (!source->tooLong) kept.resize(kept.size() - source->manager.bytes_in_buffer);
    if (!printable || source->cut || source->tooLong || errors.manager.num_warnings != 0)
        std::vector<UBYTE>().swap(kept);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

LONG DecodeJpegStream(const ReadMore& read, Picture* picture) {
    StreamSource source{};
    source.read = &read;
    source.buffer.resize(65536);
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillBuffer;
    source.manager.skip_input_data = SkipData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.kept = &picture->jpeg;
    if (LONG error = Read(&source, picture)) {
        std::vector<UBYTE>().swap(picture->jpeg);
        return error;
    }
    KeepFewColoursAsPens(picture);
    if (picture->depth != trueColourDepth) std::vector<UBYTE>().swap(picture->jpeg);
    return 0;
}

LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture) {
    return DecodeJpegStream(StreamOf(data, size), picture);
}

}  // namespace datatypes
