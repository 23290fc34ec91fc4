// The capture as a whole and the interception of OpenDevice: opens of the
// configured port devices and units land on the matching unit of
// spool.device, so that printer output of any program becomes a job.
//
// Design notes. off -> (StartCapture, PATCH on) installed ->
// (StopCapture) off. While installed, captureDisabled (the commodity's
// Disable) lets every open pass; opens already redirected stay with
// spool.device until their owners close them. With PATCH off nothing is
// installed and spool.device takes only what is opened on it by name.
#pragma once

#include "capture/spool_device.h"

typedef BYTE (*OpenDeviceFunction)(struct ExecIFace* self, CONST_STRPTR name, ULONG unit, struct IORequest* request,
                                   ULONG flags);

extern struct SpoolDevice* spoolDevice;  // NULL until StartCapture made it
extern struct MsgPort* notifyPort;       // the server's notices to the main program
extern ULONG spoolSignal;                // notifyPort's signal; 0 while it does not exist
extern WORD captureDisabled;             // 1 while the commodity is disabled

// The OpenDevice in force before the interception: the only way the
// program opens output devices itself. Before the interception (and with
// PATCH off) it calls the system's OpenDevice through IExec.
BYTE SavedOpenDevice(CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags);

// Creates notifyPort and spool.device with one unit per device table
// entry and, with PATCH on, installs the interception. FALSE when memory
// ran short; StopCapture then removes what was made.
BOOL StartCapture();

// Removes spool.device, notifyPort (dropping what stands in it: the server
// that would free it has gone) and the interception, as far as they were
// made. No unit of spool.device may be open.
void StopCapture();

// The replacement of IExec's OpenDevice; runs in any task.
BYTE SpoolOpenDevice(struct ExecIFace* self, CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags);
