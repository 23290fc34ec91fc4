// parallel.device's entry in the table of built-in devices.
#pragma once

#include "platform/exec.h"

namespace parallel {

Device* CreateParallelDevice();
void DestroyParallelDevice(Device* device);

}  // namespace parallel
