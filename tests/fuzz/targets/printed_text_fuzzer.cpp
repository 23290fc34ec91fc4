// libFuzzer target: arbitrary bytes as the text of one open period of printer.device.
#include "../printed_text_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPrintedText(data, size);
}
