// libFuzzer target: parsing arbitrary guide files and laying their nodes out.
#include "../guide_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzGuide(data, size);
}
