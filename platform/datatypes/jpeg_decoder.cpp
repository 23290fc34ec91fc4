// JPEG pictures, through libjpeg: decoded to true colour, kept as pens
// when there are at most 256 colours (a grey picture). A file is decoded
// as it is read, through a source manager of ours, so that a large
// picture's file is never held whole beside the picture. The header's
// size is checked before anything is decoded, and libjpeg's own memory
// (a progressive file's coefficients) is bounded. A whole baseline JPEG of
// colour keeps its file's bytes too, for a printer that reads JPEG.
//
// A picture object leaves a photograph in its file: its load decodes it
// row by row, to know its colours and that it is sound, and holds no row;
// its rows are decoded again when they are printed (JpegRows).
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
    std::vector<JOCTET>* buffer;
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
    std::vector<JOCTET>& buffer = *source->buffer;
    long got = (*source->read)(buffer.data(), buffer.size());
    if (got > 0 && source->kept && !source->tooLong) {
        source->kept->insert(source->kept->end(), buffer.begin(), buffer.begin() + got);
        source->tooLong = source->kept->size() > maxKeptBytes;
        if (source->tooLong) std::vector<UBYTE>().swap(*source->kept);
    }
    if (got <= 0) {
        source->cut = true;
        buffer[0] = 0xFF;
        buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = buffer.data();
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

void SetErrors(jpeg_decompress_struct* info, ErrorManager* errors) {
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = ErrorExit;
    errors->manager.output_message = Silent;
}

// Makes libjpeg read from `source`, decoding to red, green and blue.
void ReadHeader(jpeg_decompress_struct* info, StreamSource* source) {
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = maxLibraryMemory;
    info->src = &source->manager;
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(info);
}

// The read of the file: into the picture's rows, or with `counted` row by
// row into a row of libjpeg's own, whose colours it counts. Nothing with
// a destructor lives in this frame between setjmp and the end, so the
// jump skips nothing.
LONG Read(StreamSource* source, Picture* picture, FewColours* counted) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    SetErrors(&info, &errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return DTERROR_INVALID_DATA;
    }
    ReadHeader(&info, source);
    // What a printer's DCTDecode reads: 8-bit baseline YCbCr, Huffman coded.
    bool printable = !info.progressive_mode && !info.arith_code && info.data_precision == 8 &&
                     info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    bool sized = counted ? SizePicture(picture, info.output_width, info.output_height, trueColourDepth)
                         : StartPicture(picture, info.output_width, info.output_height, trueColourDepth);
    if (!sized) {
        jpeg_destroy_decompress(&info);
        return DTERROR_INVALID_DATA;
    }
    jpeg_start_decompress(&info);
    JSAMPARRAY own =
        counted ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, picture->width * 3, 1)
                : nullptr;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = own ? own[0] : picture->rgb.data() + size_t(info.output_scanline) * picture->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
        if (counted) counted->Add(row, picture->width);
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

// A source of `read`'s bytes through `buffer`, keeping them in `kept`
// (or not, NULL).
void MakeSource(const ReadMore& read, std::vector<JOCTET>* buffer, std::vector<UBYTE>* kept, StreamSource* source) {
    buffer->resize(65536);
    source->read = &read;
    source->buffer = buffer;
    source->manager.init_source = InitSource;
    source->manager.fill_input_buffer = FillBuffer;
    source->manager.skip_input_data = SkipData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = TermSource;
    source->kept = kept;
}

// The rows of a picture left in its file. libjpeg's errors jump back into
// the call that made them; nothing with a destructor lives in those frames.
class JpegRowReader : public PictureRows {
public:
    explicit JpegRowReader(const ReadMore& read) : read_(read) { MakeSource(read_, &buffer_, nullptr, &source_); }
    ~JpegRowReader() override {
        if (created_) jpeg_destroy_decompress(&info_);
    }

    // TRUE when the file still begins with the picture's header.
    bool Open(const Picture& picture) {
        SetErrors(&info_, &errors_);
        if (setjmp(errors_.back)) return false;
        created_ = true;
        ReadHeader(&info_, &source_);
        if (info_.output_width != picture.width || info_.output_height != picture.height) return false;
        jpeg_start_decompress(&info_);
        return info_.output_components == 3;
    }

    bool Read(ULONG y, UBYTE* row) override {
        if (failed_ || y >= info_.output_height) return false;
        if (setjmp(errors_.back)) {
            failed_ = true;
            return false;
        }
        while (info_.output_scanline <= y) {
            JSAMPROW into = row;
            jpeg_read_scanlines(&info_, &into, 1);
        }
        return true;
    }

private:
    ReadMore read_;
    std::vector<JOCTET> buffer_;
    StreamSource source_{};
    jpeg_decompress_struct info_{};
    ErrorManager errors_{};
    bool created_ = false;
    bool failed_ = false;
};

}  // namespace

LONG DecodeJpegStream(const ReadMore& read, Picture* picture) {
    StreamSource source{};
    std::vector<JOCTET> buffer;
    MakeSource(read, &buffer, &picture->jpeg, &source);
    if (LONG error = Read(&source, picture, nullptr)) {
        std::vector<UBYTE>().swap(picture->jpeg);
        return error;
    }
    KeepFewColoursAsPens(picture);
    if (picture->depth != trueColourDepth) std::vector<UBYTE>().swap(picture->jpeg);
    return 0;
}

LONG LoadJpegStream(const ReadMore& read, Picture* picture) {
    StreamSource source{};
    std::vector<JOCTET> buffer;
    MakeSource(read, &buffer, &picture->jpeg, &source);
    FewColours colours;
    if (LONG error = Read(&source, picture, &colours)) {
        std::vector<UBYTE>().swap(picture->jpeg);
        return error;
    }
    if (colours.Few()) {
        colours.MakePens(picture);
        std::vector<UBYTE>().swap(picture->jpeg);
    } else {
        picture->inFile = true;
    }
    return 0;
}

std::unique_ptr<PictureRows> JpegRows(const ReadMore& read, const Picture& picture) {
    auto rows = std::make_unique<JpegRowReader>(read);
    if (!rows->Open(picture)) return nullptr;
    return rows;
}

LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture) {
    return DecodeJpegStream(StreamOf(data, size), picture);
}

}  // namespace datatypes
