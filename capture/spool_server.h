// The spool server: the DOS process "spool.device" that does all file and
// printer work of the device, so that neither the clients nor the main
// program wait for a disk or a printer port.
//
// Each wake-up serves, in this order: requestPort (clients' CMD_WRITE and
// SPCMD_CLOSEUNIT requests, each replied when handled), controlPort (the
// main program's messages, see spool_message.h, and returning notices,
// which are freed), ioReplyPort (the units' output requests). SPM_QUIT
// ends the process at the end of its wake-up, still under Forbid, so the
// main program frees the device only after the server has gone.
#pragma once

#include "platform/types.h"

// The process entry. Waits for CTRL-F, then finds its SpoolDevice in its
// own tc_UserData.
LONG SpoolServer();
