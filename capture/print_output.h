// The print half of the spool server: a job file goes to the real output
// device of its unit, one chunk at a time.
//
// Design notes: a unit's print cycle (server only, independent of its
// spooling cycle).
// - idle: no printFile. SPM_PRINT opens the device past the interception,
//   queries it, with CHKSTATE tests that it is ready, opens the file and
//   sends the first chunk -> sending. Any failure -> idle, flag 1.
// - sending: one CMD_WRITE at the device at a time; its completion sends
//   SPM_PROGRESS (not while following a spool file) and the next chunk.
//   SPM_PAUSE 1 -> paused: the chunk out finishes, no other follows, until
//   SPM_PAUSE 0 sends the next one.
// - waiting for data: the file is the unit's spool file and not enough of
//   it is ahead; the spooling half calls PrintStep when it stored more or
//   closed the file.
// - finishing: at the end of the file (one that is no longer written and
//   has not grown) or on a read error: AUTOFF's form feed, CloseDevice,
//   SPM_PRINTDONE (PRINT_DONE, or PRINT_FAILED when the form feed or the
//   device's close result says that data was lost) -> idle.
// - failing (FailPrint): an output request came back with an error, or
//   the spooling of the file that the print follows failed: the request
//   out is aborted, device and file are closed, no form feed is sent, and
//   SPM_PRINTDONE says PRINT_FAILED with the DOS cause of the device's
//   close result, or
//   PRINT_SPOOL_FAILED -> idle.
// SPM_ABORTPRINT from any state but idle aborts the chunk out, closes
// device and file, and sends neither form feed nor SPM_PRINTDONE -> idle.
//
// Serial kind with CHKSTATE: the printer is ready while it asserts DSR
// (on line, paper in) and CTS (not busy); the port reports the modem lines
// active low, so ready is both IO_STATF_DSR and IO_STATF_CTS clear.
#pragma once

#include "capture/spool_device.h"

// SPM_PRINT: sets the message's flag (0 printing, 1 refused); the caller
// replies.
void HandlePrint(struct SpoolDevice* device, struct SpoolMessage* message);
// SPM_ABORTPRINT and SPM_PAUSE; the caller replies.
void HandleAbortPrint(struct SpoolUnit* unit, CONST_STRPTR fileName);
void HandlePause(struct SpoolDevice* device, struct SpoolUnit* unit, CONST_STRPTR fileName, WORD pause);
// Every completed output request standing in ioReplyPort.
void HandleOutputReplies(struct SpoolDevice* device);
// Sends the unit's next chunk, waits for data or finishes.
void PrintStep(struct SpoolDevice* device, struct SpoolUnit* unit);
// Ends the unit's print at once as failed: SPM_PRINTDONE with `flag`
// (PRINT_FAILED, with the cause from the device's close result, or
// PRINT_SPOOL_FAILED).
void FailPrint(struct SpoolDevice* device, struct SpoolUnit* unit, WORD flag);
