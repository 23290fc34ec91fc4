// The port devices: parallel.device, serial.device, and every other device
// that host.conf maps (a section "[NAME.device]" with "unitN = SINK"
// lines, such as usbprinter.device or fastpar.device). One implementation
// serves them all; they differ in the kind of port, which sets the format
// of the status query and the device type of the device query.
#pragma once

#include "platform/exec.h"

namespace port {

enum class Kind { Parallel, Serial };

// Makes the device `name` with the units host.conf gives it; `kind` is
// the default for a device whose section sets no "type".
Device* CreatePortDevice(CONST_STRPTR name, Kind kind);
void DestroyPortDevice(Device* device);

// The devices that host.conf maps beyond the built-in ones, added to the
// system at boot and removed at shutdown; the simulated printers' states
// go with them.
void BootPortDevices();
void ShutdownPortDevices();

}  // namespace port
