// spool.device's operations, entered through the system's OpenDevice,
// CloseDevice, BeginIO and AbortIO in the caller's task, and the
// interfaces' reference counting.
#pragma once

#include "platform/exec.h"

ULONG SpoolObtain(struct Interface* self);
ULONG SpoolRelease(struct Interface* self);

// Opens `unit` for one opener; 0, or IOERR_OPENFAIL for a unit out of
// range or already open. `flags` is ignored.
LONG SpoolOpen(struct DeviceManagerInterface* self, struct IORequest* request, ULONG unit, ULONG flags);
// Closes the request's unit, after the server has finished its job.
APTR SpoolClose(struct DeviceManagerInterface* self, struct IORequest* request);
// The device stays until the program removes it.
APTR SpoolExpunge(struct DeviceManagerInterface* self);
void SpoolBeginIO(struct DeviceManagerInterface* self, struct IORequest* request);
void SpoolAbortIO(struct DeviceManagerInterface* self, struct IORequest* request);
