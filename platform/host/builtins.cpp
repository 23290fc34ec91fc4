// The libraries and devices this machine has "on disk": each is made when it
// is first opened and freed at shutdown.
#include "exec/kernel.h"

namespace kernel {

const BuiltinLibrary builtinLibraries[] = {
    {nullptr, false, nullptr, nullptr},
};

const BuiltinDevice builtinDevices[] = {
    {nullptr, nullptr, nullptr},
};

}  // namespace kernel
