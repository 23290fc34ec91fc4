// timer.device's entry in the table of built-in devices.
#pragma once

#include "platform/exec.h"

namespace timer {

Device* CreateTimerDevice();
void DestroyTimerDevice(Device* device);

}  // namespace timer
