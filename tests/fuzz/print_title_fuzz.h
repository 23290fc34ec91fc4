// Fuzz entry for the print ports' title reader: arbitrary bytes as the
// start of a job that any local user may send. It runs under libFuzzer
// (tests/fuzz/targets) and replays its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzPrintTitle(const uint8_t* data, size_t size);
