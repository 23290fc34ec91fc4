// A decoded picture as the picture objects keep it: a pen per pixel and
// the colour of each pen. The decoders turn a file's bytes into one; each
// returns 0 or the DTERROR_ code that tells what is wrong with the bytes,
// and works on bytes alone, so that they can be fuzzed without a machine.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/datatypes.h"

namespace datatypes {

struct Picture {
    ULONG width = 0;
    ULONG height = 0;
    UBYTE depth = 8;                     // bits per pen
    std::vector<UBYTE> pens;             // width × height, row by row from the top
    std::vector<ColorRegister> colours;  // at least one for every pen used
};

// Whether a picture of this size may be made: the machine's bitmaps are
// at most 0x7FFF pixels on a side, and a file may not ask for more memory
// than a large picture needs.
bool SizeAllowed(ULONG width, ULONG height);

// Sizes `picture` to width × height with `depth`; false when SizeAllowed
// refuses.
bool StartPicture(Picture* picture, ULONG width, ULONG height, UBYTE depth);

// Fills the pens and colours of a sized picture from true colour (red,
// green, blue per pixel): the picture's own colours when there are at
// most 256, else the nearest of a 6 × 7 × 6 colour cube.
void PensFromRgb(const std::vector<UBYTE>& rgb, Picture* picture);

LONG DecodeIlbm(const UBYTE* data, size_t size, Picture* picture);  // ilbm_decoder.cpp
LONG DecodeBmp(const UBYTE* data, size_t size, Picture* picture);   // bmp_decoder.cpp
LONG DecodePng(const UBYTE* data, size_t size, Picture* picture);   // png_decoder.cpp
// The same as the file is read, a buffer at a time: `read` fills
// `buffer` with the next bytes and gives their count, 0 at the end, -1
// when reading failed.
typedef std::function<long(UBYTE* buffer, size_t size)> ReadMore;
LONG DecodePngStream(const ReadMore& read, Picture* picture);       // png_decoder.cpp
LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture);  // jpeg_decoder.cpp
// A JPEG is read twice: `rewind` starts `read` again from the first
// byte, FALSE when it cannot.
typedef std::function<bool()> Rewind;
LONG DecodeJpegStream(const ReadMore& read, const Rewind& rewind, Picture* picture);  // jpeg_decoder.cpp
LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture);                     // gif_decoder.cpp
LONG DecodeGifStream(const ReadMore& read, Picture* picture);                         // gif_decoder.cpp

// The `size` bytes at `data` as a stream, for a decoder that streams.
struct MemoryStream {
    ReadMore read;
    Rewind rewind;
};
MemoryStream StreamOf(const UBYTE* data, size_t size);

}  // namespace datatypes
