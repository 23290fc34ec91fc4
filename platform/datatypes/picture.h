// A decoded picture as the picture objects keep it: a pen per pixel and
// the colour of each pen, or for a picture of more than 256 colours its
// true colour, red, green and blue a pixel, or for a photograph that a
// picture object leaves in its file, only the size of it. The decoders turn a file's bytes into one; each
// returns 0 or the DTERROR_ code that tells what is wrong with the bytes,
// and works on bytes alone, so that they can be fuzzed without a machine.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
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
    bool inFile = false;                 // true colour left in its file: no rgb, its rows from PictureRows
};

// The rows of a picture in true colour left in its file, decoded as the
// file is read again, one row held at a time.
class PictureRows {
public:
    virtual ~PictureRows() = default;
    // Row y, 3 × width bytes of red, green and blue, at `row`; y never
    // goes back. FALSE when the file does not give it (it has changed, or
    // its data is broken past what the load checked).
    virtual bool Read(ULONG y, UBYTE* row) = 0;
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
// The same without making room for the pixels.
bool SizePicture(Picture* picture, ULONG width, ULONG height, UBYTE depth);

// Counts the colours of rows in true colour as they come, and makes pens
// of them while there are at most 256.
class FewColours {
public:
    // The next `count` pixels; FALSE once a 257th colour has come.
    bool Add(const UBYTE* rgb, size_t count);
    bool Few() const { return !many_; }
    // Makes `picture` one of the pens and colours added, when Add never
    // refused.
    void MakePens(Picture* picture);

private:
    std::unordered_map<ULONG, UBYTE> own_;
    std::vector<ColorRegister> colours_;
    std::vector<UBYTE> pens_;
    bool many_ = false;
};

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
// The load of a picture object, which leaves a picture of true colour in
// its file (inFile, no rgb) so that a large photograph is not held whole.
// A JPEG is decoded all the same, to know its colours and that it is
// sound; a PNG of red, green and blue (PngStaysInFile, from its first
// bytes, at least 33) is checked by its chunks alone: their order, their
// lengths and the sums of the critical ones, to its end chunk.
LONG LoadJpegStream(const ReadMore& read, Picture* picture);  // jpeg_decoder.cpp
bool PngStaysInFile(const UBYTE* head, size_t size);          // png_decoder.cpp
LONG CheckPngStream(const ReadMore& read, Picture* picture);  // png_decoder.cpp
// The rows of a picture so loaded, from its file read again from the
// start; NULL when the file no longer begins as `picture` did.
std::unique_ptr<PictureRows> PngRows(const ReadMore& read, const Picture& picture);   // png_decoder.cpp
std::unique_ptr<PictureRows> JpegRows(const ReadMore& read, const Picture& picture);  // jpeg_decoder.cpp
LONG DecodeGif(const UBYTE* data, size_t size, Picture* picture);                     // gif_decoder.cpp
LONG DecodeGifStream(const ReadMore& read, Picture* picture);                         // gif_decoder.cpp

// The `size` bytes at `data` as a stream, for a decoder that streams.
ReadMore StreamOf(const UBYTE* data, size_t size);

}  // namespace datatypes
