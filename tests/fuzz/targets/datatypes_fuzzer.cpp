// libFuzzer target: recognising and decoding arbitrary files as datatypes.
#include "../datatypes_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDatatypes(data, size);
}
