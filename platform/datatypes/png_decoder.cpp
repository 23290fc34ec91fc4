// PNG pictures, through libpng: every kind of PNG is read as red, green,
// blue and alpha, put on white paper where it is transparent, and kept in
// true colour, or as pens when it has at most 256 colours. A file is
// decoded as it is read, so that a large picture's file is never held
// whole beside the picture. The header's size is checked before any
// pixel is decoded, and no chunk may make libpng hold more than a
// picture's worth of memory.
//
// A picture object leaves a photograph of red, green and blue in its
// file: its load checks the chunks (zlib's sums), and its rows are
// decoded when they are printed, one at a time (PngRows).
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "datatypes/picture.h"

namespace datatypes {

namespace {

// The most one chunk's data (a text, a profile, unpacked) may take.
const png_alloc_size_t maxChunkBytes = png_alloc_size_t(8) << 20;

// Chunks of words and tables a printed picture does not need: skipped as
// they are read, never held (libpng would hold each whole first).
const png_byte skippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0hIST\0pCAL\0sCAL\0";

const UBYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void Fatal(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Quiet(png_structp, png_const_charp) {}

// `length` bytes from `read`, all of them; FALSE when the file ends first.
bool Fill(const ReadMore& read, UBYTE* buffer, size_t length) {
    while (length > 0) {
        long got = read(buffer, length);
        if (got <= 0) return false;
        buffer += got;
        length -= size_t(got);
    }
    return true;
}

// libpng wants `length` bytes, all of them.
void ReadData(png_structp png, png_bytep buffer, size_t length) {
    if (!Fill(*static_cast<const ReadMore*>(png_get_io_ptr(png)), buffer, length)) png_error(png, "cut");
}

// A row of red, green, blue and alpha onto white, `width` pixels at `out`.
void OnPaper(const png_byte* rgba, ULONG width, UBYTE* out) {
    for (ULONG x = 0; x < width; ++x, rgba += 4, out += 3) {
        for (int gun = 0; gun < 3; ++gun) out[gun] = UBYTE((rgba[gun] * rgba[3] + 255 * (255 - rgba[3]) + 127) / 255);
    }
}

// What every read of a file asks of libpng: the file from `read`, and
// the limits.
void Prepare(png_structp png, const ReadMore* read) {
    png_set_read_fn(png, const_cast<ReadMore*>(read), ReadData);
    png_set_user_limits(png, 0x7FFF, 0x7FFF);
    png_set_chunk_malloc_max(png, maxChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skippedChunks, int(sizeof skippedChunks / 5));
}

// After the header: rows of 8 bits of red, green and blue, and alpha when
// the image has transparent parts (then *alpha); the number of passes.
int GiveRgb(png_structp png, png_infop info, bool* alpha) {
    *alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// The pixels of the image whose header has been read: straight into the
// picture's rows, or as red, green, blue and alpha through `rows` when it
// has transparent parts. libpng's errors jump back into Decode; nothing
// with a destructor lives in this frame.
LONG ReadPixels(png_structp png, png_infop info, std::vector<png_byte>* rows, Picture* picture) {
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!StartPicture(picture, width, height, trueColourDepth)) return DTERROR_INVALID_DATA;
    bool alpha = false;
    int passes = GiveRgb(png, info, &alpha);
    // An interlaced image with alpha comes back pass by pass into every row.
    bool whole = alpha && passes > 1;
    rows->resize(alpha ? size_t(width) * 4 * (whole ? height : 1) : 0);
    UBYTE* rgb = picture->rgb.data();
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = !alpha ? rgb + size_t(y) * width * 3 : rows->data() + (whole ? size_t(y) * width * 4 : 0);
            png_read_row(png, row, nullptr);
            if (alpha && !whole) OnPaper(row, width, rgb + size_t(y) * width * 3);
        }
    }
    for (png_uint_32 y = 0; whole && y < height; ++y)
        OnPaper(rows->data() + size_t(y) * width * 4, width, rgb + size_t(y) * width * 3);
    return 0;
}

// `result` is made before the jump's mark and only set once the pixels are
// read, so the jump loses nothing; `rows` lives in the caller's frame,
// where the jump does not reach.
LONG DecodeWith(const ReadMore& read, Picture* picture, std::vector<png_byte>* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
    if (png == nullptr) return DTERROR_NOT_ENOUGH_MEMORY;
    png_infop info = png_create_info_struct(png);
    LONG result = DTERROR_INVALID_DATA;
    if (info != nullptr && !setjmp(png_jmpbuf(png))) {
        Prepare(png, &read);
        png_read_info(png, info);
        if (SizeAllowed(png_get_image_width(png, info), png_get_image_height(png, info))) {
            result = ReadPixels(png, info, rows, picture);
        }
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (result == 0) KeepFewColoursAsPens(picture);
    return result;
}

LONG Decode(const ReadMore& read, Picture* picture) {
    std::vector<png_byte> rows;
    return DecodeWith(read, picture, &rows);
}

ULONG BigEndian(const UBYTE* bytes) {
    return ULONG(bytes[0]) << 24 | ULONG(bytes[1]) << 16 | ULONG(bytes[2]) << 8 | bytes[3];
}

// The header chunk's fields.
struct Header {
    ULONG width;
    ULONG height;
    UBYTE bits;
    UBYTE colourType;
    UBYTE interlace;
};
Header HeaderOf(const UBYTE* fields) {
    return {BigEndian(fields), BigEndian(fields + 4), fields[8], fields[9], fields[12]};
}

// Red, green and blue (with alpha or not) of 8 or 16 bits, row after row.
bool Sequential(const Header& header) {
    return (header.colourType == PNG_COLOR_TYPE_RGB || header.colourType == PNG_COLOR_TYPE_RGB_ALPHA) &&
           (header.bits == 8 || header.bits == 16) && header.interlace == PNG_INTERLACE_NONE;
}

// The rows of a picture left in its file. libpng's errors jump back into
// the call that made them; nothing with a destructor lives in those frames.
class PngRowReader : public PictureRows {
public:
    explicit PngRowReader(const ReadMore& read) : read_(read) {}
    ~PngRowReader() override { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }

    // TRUE when the file still begins with the picture's header.
    bool Open(const Picture& picture) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fatal, Quiet);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (info_ == nullptr) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        Prepare(png_, &read_);
        png_read_info(png_, info_);
        width_ = png_get_image_width(png_, info_);
        Header header = {width_, png_get_image_height(png_, info_), png_get_bit_depth(png_, info_),
                         png_get_color_type(png_, info_), UBYTE(png_get_interlace_type(png_, info_))};
        if (!Sequential(header) || width_ != picture.width || header.height != picture.height) return false;
        GiveRgb(png_, info_, &alpha_);
        rgba_.resize(alpha_ ? size_t(width_) * 4 : 0);
        return true;
    }

    bool Read(ULONG y, UBYTE* row) override {
        if (failed_) return false;
        wanted_ = y;
        row_ = row;
        if (setjmp(png_jmpbuf(png_))) {
            failed_ = true;
            return false;
        }
        for (; next_ <= wanted_; ++next_) png_read_row(png_, alpha_ ? rgba_.data() : row_, nullptr);
        if (alpha_) OnPaper(rgba_.data(), width_, row_);
        return true;
    }

private:
    ReadMore read_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    ULONG width_ = 0;
    bool alpha_ = false;
    bool failed_ = false;
    ULONG next_ = 0;
    // The row asked for, and where it goes, kept where a jump leaves them.
    ULONG wanted_ = 0;
    UBYTE* row_ = nullptr;
    std::vector<png_byte> rgba_;
};

}  // namespace

LONG DecodePng(const UBYTE* data, size_t size, Picture* picture) {
    return Decode(StreamOf(data, size), picture);
}

LONG DecodePngStream(const ReadMore& read, Picture* picture) {
    return Decode(read, picture);
}

bool PngStaysInFile(const UBYTE* head, size_t size) {
    return size >= 33 && std::memcmp(head, signature, sizeof signature) == 0 &&
           std::memcmp(head + 12, "IHDR", 4) == 0 && Sequential(HeaderOf(head + 16));
}

// Every chunk in turn to the end chunk, the header first, data among
// them, the sums of the critical ones right (libpng only warns of the
// others').
LONG CheckPngStream(const ReadMore& read, Picture* picture) {
    UBYTE head[8], fields[13] = {};
    if (!Fill(read, head, sizeof head) || std::memcmp(head, signature, sizeof signature) != 0)
        return DTERROR_INVALID_DATA;
    std::vector<UBYTE> buffer(65536);
    bool header = false, data = false;
    for (bool end = false; !end;) {
        UBYTE chunk[8], sum[4];
        if (!Fill(read, chunk, sizeof chunk)) return DTERROR_INVALID_DATA;
        ULONG length = BigEndian(chunk);
        bool isHeader = std::memcmp(chunk + 4, "IHDR", 4) == 0;
        if (length > 0x7FFFFFFF || isHeader == header || (isHeader && length != sizeof fields))
            return DTERROR_INVALID_DATA;
        uLong crc = crc32(crc32(0, nullptr, 0), chunk + 4, 4);
        for (ULONG left = length; left > 0;) {
            UBYTE* into = isHeader ? fields : buffer.data();
            ULONG count = std::min<ULONG>(left, ULONG(buffer.size()));
            if (!Fill(read, into, count)) return DTERROR_INVALID_DATA;
            crc = crc32(crc, into, uInt(count));
            left -= count;
        }
        bool critical = (chunk[4] & 0x20) == 0;
        if (!Fill(read, sum, sizeof sum) || (critical && BigEndian(sum) != crc)) return DTERROR_INVALID_DATA;
        header = true;
        data = data || std::memcmp(chunk + 4, "IDAT", 4) == 0;
        end = std::memcmp(chunk + 4, "IEND", 4) == 0;
    }
    Header fieldsRead = HeaderOf(fields);
    if (!data || !Sequential(fieldsRead) || !SizePicture(picture, fieldsRead.width, fieldsRead.height, trueColourDepth))
        return DTERROR_INVALID_DATA;
    picture->inFile = true;
    return 0;
}

std::unique_ptr<PictureRows> PngRows(const ReadMore& read, const Picture& picture) {
    auto rows = std::make_unique<PngRowReader>(read);
    if (!rows->Open(picture)) return nullptr;
    return rows;
}

}  // namespace datatypes
