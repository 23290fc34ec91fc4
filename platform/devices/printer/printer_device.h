// printer.device's entry in the table of built-in devices.
#pragma once

#include "platform/exec.h"

namespace printer {

Device* CreatePrinterDevice();
void DestroyPrinterDevice(Device* device);

}  // namespace printer
