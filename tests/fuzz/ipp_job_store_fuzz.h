// Fuzz entry for the IPP printer's job table as it is read back from the
// root: arbitrary bytes as the table's file, which its user may have
// changed. It runs under libFuzzer (tests/fuzz/targets) and replays its
// corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzIppJobStore(const uint8_t* data, size_t size);
