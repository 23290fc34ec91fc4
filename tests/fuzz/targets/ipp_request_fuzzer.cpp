// libFuzzer target: the IPP printer's HTTP requests and their attributes.
#include "../ipp_request_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzIppRequest(data, size);
}
