// The spooling half of the spool server: a unit's write requests become
// its open period's spool file.
//
// Design notes: a unit's spooling state (server only, after Open).
// - idle: no spoolFile, spoolFailed 0. The first CMD_WRITE looks for the
//   job-name command, picks the first free "sw%03ld%s" name, opens the
//   file and sends SPM_NEWFILE -> writing. A file that cannot be made, or
//   an aborted request -> failed-closed.
// - writing: spoolFile open. A failed write or an aborted request ->
//   failed-writing (file open, spoolFailed 1, spoolError its DOS cause);
//   a print that follows the file stops then as failed. SPM_ABORTSPOOL ->
//   failed-closed. The close (HandleClose) closes the file and sends
//   SPM_FILEDONE with the size, or 0 and the cause when the job failed
//   (a last buffer that the disk refused fails it here) -> idle.
// - failed-writing: writes end with IOERR_ABORTED; the close sends
//   SPM_FILEDONE with count 0.
// - failed-closed: no spoolFile, spoolFailed 1; writes end with
//   IOERR_ABORTED and the close sends nothing.
// The close leaves the unit idle for the next Open, from every state. No
// timer ends a job: only the close does.
#pragma once

#include "capture/spool_device.h"

#define JOB_NAME_COMMAND "@{SWCMD:NAMEJOB/"
#define JOB_NAME_COMMAND_LENGTH 16

// A CMD_WRITE of `unit`; the caller replies the request.
void HandleWrite(struct SpoolDevice* device, struct SpoolUnit* unit, struct IOStdReq* request);
// SPCMD_CLOSEUNIT: the unit's client has closed it; `request` gets the
// close result (spool_message.h). A print following the file
// (print_output.h) is moved on by these three when it waits, and stopped
// as failed when the job fails.
void HandleClose(struct SpoolDevice* device, struct SpoolUnit* unit, struct IOStdReq* request);
// SPM_ABORTSPOOL: stops writing `fileName` if it is the unit's spool file.
void AbortSpool(struct SpoolDevice* device, struct SpoolUnit* unit, CONST_STRPTR fileName);
