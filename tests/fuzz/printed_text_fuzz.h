// Fuzz entry for printer.device's reading of printed text (Latin-1 or
// UTF-8, with the printer's command sequences): arbitrary bytes as the
// CMD_WRITE data of one open period, which any program or host client may
// send. It runs under libFuzzer (tests/fuzz/targets) and replays its
// corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzPrintedText(const uint8_t* data, size_t size);
