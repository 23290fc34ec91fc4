// libFuzzer target: arbitrary bytes as a print job's document.
#include "../document_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocument(data, size);
}
