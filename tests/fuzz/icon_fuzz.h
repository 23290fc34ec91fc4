// Fuzz entry for icon.library's parser of icon files, outside input that
// any program or user may put beside an object. Runs under libFuzzer
// (tests/fuzz/targets) and replays its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

// The input as an icon file's text, and as the PNG of a picture.
int FuzzIconFile(const uint8_t* data, size_t size);
