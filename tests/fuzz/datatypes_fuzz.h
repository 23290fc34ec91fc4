// Fuzz entry for datatypes.library's readers of files, which come from
// anywhere: the recogniser, the ILBM and BMP decoders, the PNG, JPEG and
// GIF decoders over their libraries, and the sound checks.
// It runs under libFuzzer (tests/fuzz/targets) and replays its corpus in
// the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzDatatypes(const uint8_t* data, size_t size);
