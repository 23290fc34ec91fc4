// libFuzzer target: the LPD input's control files, parsed and read back.
#include "../lpd_control_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzLpdControlFile(data, size);
}
