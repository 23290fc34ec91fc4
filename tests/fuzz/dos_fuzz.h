// Fuzz entries for the DOS layer's parsers of outside input. Each takes
// arbitrary bytes; they run under libFuzzer (tests/fuzz/targets) and replay
// the corpus of found inputs in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

// The first line is the template, the rest the argument line.
int FuzzReadArgs(const uint8_t* data, size_t size);
// The first line is the pattern, the rest the string it is matched with.
int FuzzPattern(const uint8_t* data, size_t size);
