// The recogniser: each type's signature, tried in turn; text last, since
// it is what remains when no signature fits and the bytes read as text.
#include "datatypes/recogniser.h"

#include <algorithm>
#include <cstring>

#include "datatypes/iff_chunks.h"

namespace datatypes {

namespace {

bool Starts(const UBYTE* data, size_t size, const char* magic, size_t length, size_t at = 0) {
    return size >= at + length && std::memcmp(data + at, magic, length) == 0;
}

bool IsPng(const UBYTE* d, size_t n) {
    return Starts(d, n, "\x89PNG\r\n\x1a\n", 8);
}
bool IsJpeg(const UBYTE* d, size_t n) {
    return Starts(d, n, "\xFF\xD8\xFF", 3);
}
bool IsGif(const UBYTE* d, size_t n) {
    return Starts(d, n, "GIF87a", 6) || Starts(d, n, "GIF89a", 6);
}
// "BM" opens many a text too: the size of an info header known to exist must follow.
bool IsBmp(const UBYTE* d, size_t n) {
    if (!Starts(d, n, "BM", 2) || n < 18) return false;
    ULONG header = ULONG(d[14]) | (ULONG(d[15]) << 8) | (ULONG(d[16]) << 16) | (ULONG(d[17]) << 24);
    return header == 12 || header == 40 || header == 52 || header == 56 || header == 108 || header == 124;
}
bool IsIff(const UBYTE* d, size_t n, ULONG form) {
    return n >= 12 && BigLong(d) == MAKE_ID('F', 'O', 'R', 'M') && BigLong(d + 8) == form;
}
bool IsIlbm(const UBYTE* d, size_t n) {
    return IsIff(d, n, MAKE_ID('I', 'L', 'B', 'M'));
}
bool Is8svx(const UBYTE* d, size_t n) {
    return IsIff(d, n, MAKE_ID('8', 'S', 'V', 'X'));
}
bool IsWave(const UBYTE* d, size_t n) {
    return Starts(d, n, "RIFF", 4) && Starts(d, n, "WAVE", 4, 8);
}

// Text: no NUL in the first 4 KB, and no control codes but those of
// printed text (tab, line feed, form feed, carriage return, backspace,
// escape for printer commands).
bool IsText(const UBYTE* d, size_t n) {
    if (n == 0) return false;
    for (size_t i = 0; i < std::min(n, recogniseBytes); ++i) {
        UBYTE c = d[i];
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != '\b' && c != 0x1B)
            return false;
    }
    return true;
}

struct Type {
    bool (*test)(const UBYTE*, size_t);
    DataTypeHeader header;
};

Type types[] = {
    {IsPng, {"PNG", GID_PICTURE, DTID_PNG}},    {IsJpeg, {"JPEG", GID_PICTURE, DTID_JPEG}},
    {IsGif, {"GIF", GID_PICTURE, DTID_GIF}},    {IsBmp, {"BMP", GID_PICTURE, DTID_BMP}},
    {IsIlbm, {"ILBM", GID_PICTURE, DTID_ILBM}}, {Is8svx, {"8SVX", GID_SOUND, DTID_8SVX}},
    {IsWave, {"WAVE", GID_SOUND, DTID_WAVE}},   {IsText, {"ASCII", GID_TEXT, DTID_ASCII}},
};

}  // namespace

const DataTypeHeader* Recognise(const UBYTE* data, size_t size) {
    for (Type& type : types) {
        if (type.test(data, size)) return &type.header;
    }
    return nullptr;
}

}  // namespace datatypes
