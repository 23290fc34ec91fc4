// libFuzzer target: parsing and matching arbitrary wildcard patterns.
#include "../dos_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPattern(data, size);
}
