// printer.device's entry in the table of built-in devices.
#pragma once

#include "platform/exec.h"

namespace printer {

Device* CreatePrinterDevice();
void DestroyPrinterDevice(Device* device);

// The clients whose Open waits for another's period to end: what a test
// waits for instead of a while.
ULONG OpensWaiting(Device* device);

}  // namespace printer
