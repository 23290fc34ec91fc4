// serial.device's entry in the table of built-in devices.
#pragma once

#include "platform/exec.h"

namespace serial {

Device* CreateSerialDevice();
void DestroySerialDevice(Device* device);

}  // namespace serial
