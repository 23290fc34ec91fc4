// libFuzzer target: icon files of arbitrary text, and arbitrary pictures.
#include "../icon_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzIconFile(data, size);
}
