// Fuzz entry for what a print job's document goes through before any
// conversion, arbitrary bytes that any local user may send: its typing,
// its text into the machine's Latin-1 in pieces, and the PWG raster
// reader. It runs
// under libFuzzer (tests/fuzz/targets) and replays its corpus in the
// normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzDocument(const uint8_t* data, size_t size);
