// libFuzzer target: commodities' input descriptions, parsed and matched.
#include "../input_description_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzInputDescription(data, size);
}
