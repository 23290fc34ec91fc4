// The capture as the rest of the program reaches it: spool.device with its
// server and the interception, started and stopped as one; the server's
// notices at notifyPort; and the messages of spool_message.h to the
// server. Nothing outside capture/ touches spool.device's records.
#pragma once

#include "capture/spool_message.h"

// Made and deleted by capture.cpp in the main task, which alone reads
// them; the spool server has its own copy of the port in SpoolDevice.
extern struct MsgPort* notifyPort;  // the server's notices to the main program
extern ULONG spoolSignal;           // notifyPort's signal; 0 while it does not exist

// Creates notifyPort and spool.device with one unit per device table
// entry and, with PATCH on, installs the interception. FALSE when memory
// ran short; StopCapture then removes what was made.
BOOL StartCapture();

// Removes spool.device, notifyPort (dropping what stands in it: the server
// that would free it has gone) and the interception, as far as they were
// made. No unit of spool.device may be open.
void StopCapture();

// A client has a unit of spool.device open (its removal would take the
// device from under it).
BOOL SpoolDeviceOpen();

// Moves every message standing at notifyPort to the end of `standing`, at
// once; ReplyNotices replies every message of `answered` (emptied), at once.
void TakeNotices(struct List* standing);
void ReplyNotices(struct List* answered);

// A message about `fileName` of `unit` for the server, its replies going
// to notifyPort; NULL when memory is short or the capture is not running.
struct SpoolMessage* CreateSpoolMessage(UWORD command, UWORD unit, CONST_STRPTR fileName);

// Sends `command` with `flag` without waiting; FALSE when no message could
// be made.
BOOL SendToSpoolServer(UWORD command, UWORD unit, CONST_STRPTR fileName, WORD flag);

// Sends `message` and waits for its reply, with the server at priority 0
// meanwhile (the main task's) so that a busy server answers at once. The
// reply stays queued at notifyPort, and its signal set, for the main loop.
void CallSpoolServer(struct SpoolMessage* message);
