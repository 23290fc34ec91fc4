// Fuzz entry for the job-name command in the host's data: arbitrary bytes
// as the first chunk of a print that any local user, or a peer of the
// network inputs, may send. It runs under libFuzzer (tests/fuzz/targets)
// and replays its corpus in the normal test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzJobNameCommand(const uint8_t* data, size_t size);
