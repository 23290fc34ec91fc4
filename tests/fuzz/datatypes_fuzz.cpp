/*
 * Gives the same bytes to the recogniser, each picture decoder and both sound checks, whatever the
 * recogniser made of them. Only the decoders' results are examined; for the other calls, returning
 * without a crash is enough. A broken rule traps, which ends the process.
 */
#include "datatypes_fuzz.h"

#include "datatypes/picture.h"
#include "datatypes/recogniser.h"
#include "datatypes/sound_check.h"

namespace {

// A decoded picture is whole: a pen for each pixel and a colour for each
// pen, or true colour for each pixel.
void CheckPicture(LONG (*decode)(const UBYTE*, size_t, datatypes::Picture*), const uint8_t* data, size_t size) {
    datatypes::Picture picture;
    LONG error = decode(data, size, &picture);
    if (error != 0) {
        // A refusal must carry an error code from DTERROR_Dummy upwards.
        if (error < DTERROR_Dummy) __builtin_trap();
        return;
    }
    size_t pixels = size_t(picture.width) * picture.height;
    if (picture.depth == datatypes::trueColourDepth) {
        // Three bytes a pixel and no pens: a 2 by 2 picture has 12 bytes.
        if (picture.rgb.size() != 3 * pixels || !picture.pens.empty()) __builtin_trap();
        return;
    }
    if (picture.pens.size() != pixels) __builtin_trap();
    for (UBYTE pen : picture.pens) {
        // Pens index the colour table, so with 4 colours the highest pen is 3.
        if (pen >= picture.colours.size()) __builtin_trap();
    }
}

}  // namespace

int FuzzDatatypes(const uint8_t* data, size_t size) {
    datatypes::Recognise(data, size);
    CheckPicture(datatypes::DecodeIlbm, data, size);
    CheckPicture(datatypes::DecodeBmp, data, size);
    CheckPicture(datatypes::DecodePng, data, size);
    CheckPicture(datatypes::DecodeJpeg, data, size);
    CheckPicture(datatypes::DecodeGif, data, size);
    datatypes::CheckWave(data, size);
    datatypes::Check8svx(data, size);
    return 0;
}
