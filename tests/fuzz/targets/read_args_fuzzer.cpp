// libFuzzer target: ReadArgs, FindArg and ReadItem on arbitrary templates and lines.
#include "../dos_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzReadArgs(data, size);
}
