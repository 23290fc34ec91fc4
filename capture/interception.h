// The interception of OpenDevice: opens of the configured port devices and
// units land on the matching unit of spool.device, so that printer output
// of any program becomes a job.
//
// Design notes. off -> (InstallInterception, under PATCH) installed ->
// (RemoveInterception) off. While installed, captureDisabled (the
// commodity's Disable) lets every open pass; opens already redirected stay
// with spool.device until their owners close them. With PATCH off nothing
// is installed and spool.device takes only what is opened on it by name.
#pragma once

#include "platform/exec.h"

typedef BYTE (*OpenDeviceFunction)(struct ExecIFace* self, CONST_STRPTR name, ULONG unit, struct IORequest* request,
                                   ULONG flags);

// 1 while the commodity is disabled: written by the main task
// (commodity.cpp), read by every client task in SpoolOpenDevice; one
// word, stored and loaded atomically, no lock.
extern WORD captureDisabled;

// The OpenDevice in force before the interception: the only way the
// program opens output devices itself. Before the interception (and with
// PATCH off) it calls the system's OpenDevice through IExec.
BYTE SavedOpenDevice(CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags);

// Puts SpoolOpenDevice in the place of IExec's OpenDevice, and the one in
// force before back again (whatever replaced OpenDevice after us goes
// too). Both under Forbid, with the caches cleared.
void InstallInterception();
void RemoveInterception();

// The replacement of IExec's OpenDevice; runs in any task.
BYTE SpoolOpenDevice(struct ExecIFace* self, CONST_STRPTR name, ULONG unit, struct IORequest* request, ULONG flags);
