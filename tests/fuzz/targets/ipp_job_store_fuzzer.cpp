// libFuzzer target: arbitrary bytes as the IPP printer's kept job table.
#include "../ipp_job_store_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzIppJobStore(data, size);
}
