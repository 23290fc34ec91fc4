// Fuzz entry for commodities' input description parser: arbitrary bytes
// as a filter's text (up to the first NUL). It runs under libFuzzer
// (tests/fuzz/targets) and replays its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzInputDescription(const uint8_t* data, size_t size);
