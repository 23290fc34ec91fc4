// Fuzz entry for the IPP printer's request reading: arbitrary bytes as
// what a loopback client sent, read as HTTP requests with their IPP
// attributes and checked as the printer checks them. It runs under
// libFuzzer (tests/fuzz/targets) and replays its corpus in the normal
// test suite.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzIppRequest(const uint8_t* data, size_t size);
