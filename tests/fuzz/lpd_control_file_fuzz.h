// Fuzz entry for the LPD input's control-file parser: arbitrary bytes as
// a control file that came from the loopback. It runs under libFuzzer
// (tests/fuzz/targets) and replays its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzLpdControlFile(const uint8_t* data, size_t size);
