// The structure of RIFF WAVE and IFF 8SVX sounds: a format header and
// sample data.
#include "datatypes/sound_check.h"

#include <algorithm>

#include "datatypes/iff_chunks.h"
#include "platform/datatypes.h"

namespace datatypes {

namespace {

ULONG LittleLong(const UBYTE* p) {
    return ULONG(p[0]) | (ULONG(p[1]) << 8) | (ULONG(p[2]) << 16) | (ULONG(p[3]) << 24);
}

}  // namespace

LONG CheckWave(const UBYTE* data, size_t size) {
    if (size < 12) return DTERROR_NOT_ENOUGH_DATA;
    // The size field leaves out the 8 bytes of id and size before it; bytes past that end are
    // ignored, and a cut-off file is walked as far as it goes.
    size_t end = std::min<size_t>(size, size_t(LittleLong(data + 4)) + 8);
    bool format = false;
    for (size_t at = 12; end >= 8 && at <= end - 8;) {
        ULONG length = LittleLong(data + at + 4);
        if (std::equal(data + at, data + at + 4, "fmt ")) {
            // PCM or not, a format names at least one channel and a rate.
            if (length < 16 || end - at - 8 < 16) return DTERROR_INVALID_DATA;
            const UBYTE* f = data + at + 8;
            if ((f[2] | (f[3] << 8)) == 0 || LittleLong(f + 4) == 0) return DTERROR_INVALID_DATA;
            format = true;
        } else if (std::equal(data + at, data + at + 4, "data")) {
            // Samples count only after a format chunk. Their length is not compared with what is
            // left, so a cut-off sound passes.
            return format ? 0 : DTERROR_INVALID_DATA;
        }
        // Compared with the bytes left rather than added to `at`, so a huge length cannot wrap.
        if (length > end - at - 8) break;
        // Chunks are padded to even length: a length of 5 moves on by 14.
        at += 8 + size_t(length) + (length & 1);
    }
    return format ? DTERROR_NOT_ENOUGH_DATA : DTERROR_INVALID_DATA;
}

LONG Check8svx(const UBYTE* data, size_t size) {
    std::vector<IffChunk> chunks;
    if (!ReadIffForm(data, size, MAKE_ID('8', 'S', 'V', 'X'), &chunks)) return DTERROR_INVALID_DATA;
    const IffChunk* vhdr = FindChunk(chunks, MAKE_ID('V', 'H', 'D', 'R'));
    // The word at offset 12 is the sample rate.
    if (vhdr == nullptr || vhdr->size < 20 || BigWord(vhdr->data + 12) == 0) return DTERROR_INVALID_DATA;
    return FindChunk(chunks, MAKE_ID('B', 'O', 'D', 'Y')) != nullptr ? 0 : DTERROR_NOT_ENOUGH_DATA;
}

}  // namespace datatypes
