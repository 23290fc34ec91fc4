// Decoding PWG raster (pwg_raster.h).
#include "host/pwg_raster.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bridge {

namespace {

const size_t headerSize = 1796;
const size_t readSize = 64 * 1024;

// Where the header keeps what is read (CUPS's page header of version 2).
const size_t hwResolutionAt = 276;
const size_t widthAt = 372;
const size_t heightAt = 376;
const size_t bitsPerColorAt = 384;
const size_t bitsPerPixelAt = 388;
const size_t bytesPerLineAt = 392;
const size_t colorOrderAt = 396;
const size_t colorSpaceAt = 400;

const ULONG spaceBlack = 3;
const ULONG spaceSgray = 18;
const ULONG spaceSrgb = 19;

// Needs four readable bytes at `at`; the bytes 00 00 02 58 give 600. Each is widened before its
// shift, since a plain int could not hold a top byte of 0x80 or more moved up by 24.
ULONG BigEndian(const UBYTE* at) {
    return ULONG(at[0]) << 24 | ULONG(at[1]) << 16 | ULONG(at[2]) << 8 | at[3];
}

}  // namespace

// Delivers exactly `size` bytes or fails, refilling as often as needed; on failure the bytes
// copied so far stay in `to`. What is left in buffer_ serves the next call, so the descriptor's
// offset runs ahead of the decoder and nothing else may read from it between pages.
bool PwgRasterReader::Read(UBYTE* to, size_t size) {
    while (size > 0) {
        if (at_ == buffer_.size()) {
            buffer_.resize(readSize);
            ssize_t n;
            do {
                n = read(fd_, buffer_.data(), buffer_.size());
            } while (n < 0 && errno == EINTR);
            // Shrinking to what arrived keeps at_ == buffer_.size() as the sign that nothing is
            // buffered, also after a read that brought no bytes.
            buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
            at_ = 0;
            if (n <= 0) return false;
        }
        size_t n = std::min(size, buffer_.size() - at_);
        std::memcpy(to, buffer_.data() + at_, n);
        at_ += n;
        to += n;
        size -= n;
    }
    return true;
}

bool PwgRasterReader::NextPage(PwgPage* page, std::string* why) {
    why->clear();
    if (!started_) {
        UBYTE sync[4];
        started_ = true;
        if (!Read(sync, 4) || std::memcmp(sync, "RaS2", 4) != 0) {
            *why = "it does not begin as PWG raster";
            return false;
        }
    }
    std::vector<UBYTE> header(headerSize);
    // Read alone to tell a document that ends between pages, where `why` stays empty, from a
    // header that breaks off after its first byte.
    UBYTE first;
    if (!ReadByte(&first)) return false;  // the end, after the last page
    header[0] = first;
    if (!Read(header.data() + 1, headerSize - 1)) {
        *why = "a page header is cut short";
        return false;
    }
    page->width = BigEndian(&header[widthAt]);
    page->height = BigEndian(&header[heightAt]);
    page->xDpi = BigEndian(&header[hwResolutionAt]);
    page->yDpi = BigEndian(&header[hwResolutionAt + 4]);
    ULONG space = BigEndian(&header[colorSpaceAt]);
    ULONG bitsPerColor = BigEndian(&header[bitsPerColorAt]);
    ULONG bitsPerPixel = BigEndian(&header[bitsPerPixelAt]);
    bool black = space == spaceBlack && bitsPerPixel == 1;
    if (!(black || (space == spaceSgray && bitsPerPixel == 8) || (space == spaceSrgb && bitsPerPixel == 24)) ||
        bitsPerColor != (black ? 1 : 8) || BigEndian(&header[colorOrderAt]) != 0) {
        *why = "only 1-bit black and 8-bit sGray and sRGB pages are printed (colour space " + std::to_string(space) +
               ", " + std::to_string(bitsPerPixel) + " bits a pixel)";
        return false;
    }
    page->bytesPerPixel = space == spaceSrgb ? 3 : 1;
    size_t unit = black ? 1 : page->bytesPerPixel;  // the bytes a run repeats
    // Packed length of a line, rounded up to whole bytes: 10 black pixels take (10 + 7) / 8 = 2
    // bytes here, but 10 bytes in `pixels`.
    size_t line = black ? (size_t(page->width) + 7) / 8 : size_t(page->width) * page->bytesPerPixel;
    UQUAD bytes = UQUAD(page->width) * page->height * page->bytesPerPixel;
    // The side limits do not bound the product: 21845 x 65535 grey pixels are about 1.4 billion
    // bytes, over the 512 MiB allowed. The header's own line length must equal `line`, because the
    // runs below are unpacked into exactly that many bytes.
    if (page->width == 0 || page->height == 0 || page->width > kPwgMaxWidth || page->height > kPwgMaxHeight ||
        bytes > kPwgMaxPageBytes || page->xDpi == 0 || page->yDpi == 0 || BigEndian(&header[bytesPerLineAt]) != line) {
        *why = "a page of " + std::to_string(page->width) + " x " + std::to_string(page->height) +
               " pixels is beyond what is printed";
        return false;
    }
    size_t row = size_t(page->width) * page->bytesPerPixel;
    page->pixels.resize(static_cast<size_t>(bytes));
    std::vector<UBYTE> lineData(line);
    const char* const cut = "a page's lines are cut short";
    for (ULONG y = 0; y < page->height;) {
        UBYTE repeat;
        if (!ReadByte(&repeat)) {
            *why = cut;
            return false;
        }
        std::fill(lineData.begin(), lineData.end(), black ? 0x00 : 0xFF);  // white
        for (size_t x = 0; x < line;) {
            UBYTE run;
            if (!ReadByte(&run)) {
                *why = cut;
                return false;
            }
            // Must come before the length is worked out, which would take 128 for 129 literal
            // pixels.
            if (run == 128) break;                              // white to the line's end, as it is already
            size_t given = (run < 128 ? 1 : 257 - run) * unit;  // bytes as they are
            size_t count = run < 128 ? (run + 1) * unit : given;
            if (x + count > line) {
                *why = "a line runs past the page's width";
                return false;
            }
            if (!Read(&lineData[x], given)) {
                *why = cut;
                return false;
            }
            // Goes upwards so that each copied unit feeds the next. In colour a run byte of 2 has
            // given = 3 and count = 9: bytes 3 to 8 each repeat the byte three before them.
            for (size_t i = given; i < count; ++i) lineData[x + i] = lineData[x + i - unit];
            x += count;
        }
        UBYTE* to = page->pixels.data() + size_t(y) * row;
        if (black) {
            // The leftmost pixel is the top bit; a set bit is ink and becomes 0, a clear one 255.
            for (ULONG x = 0; x < page->width; ++x) to[x] = (lineData[x / 8] & (0x80 >> (x % 8))) ? 0x00 : 0xFF;
        } else {
            std::memcpy(to, lineData.data(), row);
        }
        // A repeat of 4 at y = 10 fills rows 10 to 14. Copies past the last row are dropped, and y
        // may then step beyond the height, which ends the loop.
        for (ULONG copy = 1; copy <= repeat && y + copy < page->height; ++copy) std::memcpy(to + copy * row, to, row);
        y += ULONG(repeat) + 1;
    }
    return true;
}

}  // namespace bridge
