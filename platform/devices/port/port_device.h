// The port devices: parallel.device, serial.device, and every other device
// that host.conf maps (a section "[NAME.device]" with "unitN = SINK"
// lines, such as usbprinter.device or fastpar.device). One implementation
// serves them all; they differ in the kind of port, which sets the format
// of the status query and the device type of the device query.
//
// Protocol of a unit, for its one opener:
// - OpenDevice: 0, or IOERR_OPENFAIL for a unit host.conf does not give or
//   whose sink cannot be set up or opened, or DevBusy (1) while it has an
//   opener.
// - CMD_WRITE (asynchronous; io_Length -1 writes a NUL-terminated text
//   with its NUL): replied with io_Actual the bytes taken; io_Error
//   IOERR_ABORTED when aborted, the port's LineErr when the sink failed
//   (then every later write of the open period fails too).
// - PDCMD_QUERY / SDCMD_QUERY: answered at once from the printer's last
//   known state; NSCMD_DEVICEQUERY: the kind of port, unless configured off.
// - CloseDevice aborts what is still queued. Note: when it returns, the
//   request carries the fate of the open period's data, which the
//   platform's devices do not give: io_Error 0 when every byte written was
//   taken, else IOERR_ABORTED; io_Actual the DOS error code of the cause
//   (ERROR_DISK_FULL for a full disk), else 0.
#pragma once

#include <string>

#include "platform/exec.h"

namespace port {

enum class Kind { Parallel, Serial };

// Makes the device `name` with the units host.conf gives it; `kind` is
// the default for a device whose section sets no "type".
Device* CreatePortDevice(CONST_STRPTR name, Kind kind);
void DestroyPortDevice(Device* device);

// Where unit `unit` of the port device `device` sends its data, as its
// host.conf value says it with a blank for the first colon, and the
// printer's last known state: "file Output/parallel0: on line", "tcp
// 192.168.1.20:9100: off line", "device /dev/usb/lp0: on line, paper
// out"; any task. FALSE when there is no such device or unit.
bool DescribePortUnit(const std::string& device, ULONG unit, std::string* text);

// The devices that host.conf maps beyond the built-in ones, added to the
// system at boot and removed at shutdown; the simulated printers' states
// go with them.
void BootPortDevices();
void ShutdownPortDevices();

}  // namespace port
