// libFuzzer target: arbitrary bytes as the start of a raw print job.
#include "../print_title_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPrintTitle(data, size);
}
