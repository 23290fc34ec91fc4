// A decoded picture as the picture objects keep it: a pen per pixel and
// the colour of each pen, or for a picture of more than 256 colours its
// true colour, red, green and blue a pixel. The decoders turn a file's bytes into one; each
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
    UBYTE depth = 8;                     // bits per pen, or trueColourDepth
    std::vector<UBYTE> pens;             // width × height, row by row from the top
    std::vector<ColorRegister> colours;  // at least one for every pen used
    std::vector<UBYTE> rgb;              // true colour: 3 × width × height, and no pens
    std::vector<UBYTE> jpeg;             // a true-colour baseline JPEG's own file, for printers that read it
};

// The depth of a picture in true colour, that of its bitmap.
const UBYTE trueColourDepth = BITMAP_TRUECOLOR_DEPTH;

// Whether a picture of this size may be made: the machine's bitmaps are
// at most 0x7FFF pixels on a side, and a file may not ask for more memory
// than a large picture needs.
bool SizeAllowed(ULONG width, ULONG height);

// Sizes `picture` to width × height with `depth` (its pens, or its true
// colour with trueColourDepth); false when SizeAllowed refuses, or when a
// row of true colour is longer than a bitmap's row may be.
bool StartPicture(Picture* picture, ULONG width, ULONG height, UBYTE depth);

// Makes a picture in true colour (sized with trueColourDepth) one of pens
// and colours when it has at most 256 colours; else it stays as it is.
void KeepFewColoursAsPens(Picture* picture);

LONG DecodeIlbm(const UBYTE* data, size_t size, Picture* picture);  // ilbm_decoder.cpp
LONG DecodeBmp(const UBYTE* data, size_t size, Picture* picture);   // bmp_decoder.cpp
LONG DecodePng(const UBYTE* data, size_t size, Picture* picture);   // png_decoder.cpp
// The same as the file is read, a buffer at a time: `read` fills
// `buffer` with the next bytes and gives their count, 0 at the end, -1
// when reading failed.
typedef std::function<long(UBYTE* buffer, size_t size)> ReadMore;
LONG DecodePngStream(const ReadMore& read, Picture* picture);       // png_decoder.cpp
LONG DecodeJpeg(const UBYTE* data, size_t size, Picture* picture);  // jpeg_decoder.cpp
LONG DecodeJpegStream(const ReadMore& read, Picture* picture);      // jpeg_decoder.cpp
LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture);   // gif_decoder.cpp
LONG DecodeGifStream(const ReadMore& read, Picture* picture);       // gif_decoder.cpp

// The `size` bytes at `data` as a stream, for a decoder that streams.
ReadMore StreamOf(const UBYTE* data, size_t size);

}  // namespace datatypes
