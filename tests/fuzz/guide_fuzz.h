// Fuzz entry for amigaguide.library's parser of guide files, which come
// from anywhere: it runs under libFuzzer (tests/fuzz/targets) and replays
// its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

// Parses the bytes as a guide file and lays every node out at a few widths.
int FuzzGuide(const uint8_t* data, size_t size);
