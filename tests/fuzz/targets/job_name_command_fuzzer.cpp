// libFuzzer target: arbitrary bytes as the first chunk of a host's print.
#include "../job_name_command_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzJobNameCommand(data, size);
}
