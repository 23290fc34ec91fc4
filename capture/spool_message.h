// The messages between the main program and the spool server, and the
// close request of spool.device.
//
// Protocol. Every SpoolMessage comes from CreateMessage (the shared pool)
// and is freed by its sender once it is back; the receiver replies it.
// On both ports a message whose node type is NT_MESSAGE is new, anything
// else is a returning one, to be freed.
//
// | code            | sender -> receiver | reply awaited | fields                               |
// |-----------------|--------------------|---------------|--------------------------------------|
// | SPM_PRINT       | main -> server     | yes           | unit, deviceName, deviceUnit,        |
// |                 |                    |               | fileName; the reply's flag 0 ok, 1   |
// |                 |                    |               | no (try again), PRINT_FILE_GONE;     |
// |                 |                    |               | with 1 its count the PRINTER_ bits   |
// |                 |                    |               | of the device's status, 0: unknown   |
// | SPM_ABORTPRINT  | main -> server     | no            | unit, fileName                       |
// | SPM_PAUSE       | main -> server     | no            | unit, fileName, flag (1 pause)       |
// | SPM_PRINTDONE   | server -> main     | no            | unit, fileName, flag (PRINT_...),    |
// |                 |                    |               | error (with PRINT_FAILED the DOS     |
// |                 |                    |               | cause, 0 when the device names none) |
// | SPM_NEWFILE     | server -> main     | no            | unit, date, fileName                 |
// | SPM_FILEDONE    | server -> main     | no            | unit, count (0: failed), fileName,   |
// |                 |                    |               | error (the DOS cause of a failure)   |
// | SPM_PROGRESS    | server -> main     | no            | unit, count                          |
// | SPM_ABORTSPOOL  | main -> server     | no            | unit, fileName                       |
// | SPM_QUIT        | main -> server     | yes           | -                                    |
//
// Messages of the main program go to the device's controlPort with the
// notifyPort as reply port; the server's notices go to notifyPort with
// controlPort as reply port.
//
// The close request: spool.device's Close, in the client's task, sends an
// IOStdReq with io_Command SPCMD_CLOSEUNIT and io_Unit the unit to
// requestPort, and waits on a private port until the server has finished
// the job and replied. The reply carries the job's fate: io_Error 0 when
// the job was stored whole (or nothing was written), else IOERR_ABORTED
// with io_Actual the DOS error code of the cause, or 0 when there is none
// (the job was removed, or its client aborted a write). Close passes both
// on to its client's request and frees the close request.
#pragma once

#include "core/spool_names.h"
#include "platform/dos.h"

enum SpoolCommand {
    SPM_PRINT = 0,
    SPM_ABORTPRINT = 1,
    SPM_PAUSE = 2,
    SPM_PRINTDONE = 3,
    SPM_NEWFILE = 4,
    SPM_FILEDONE = 5,
    SPM_PROGRESS = 6,
    SPM_ABORTSPOOL = 7,
    SPM_QUIT = 8
};

#define SPCMD_CLOSEUNIT 0xDEAD  // a command no client uses

// SPM_PRINTDONE's flag: how the print ended.
// SPM_PRINT's reply flag for a job whose spool file no longer exists: it
// cannot print, now or later.
#define PRINT_FILE_GONE 2

// SPM_PRINT's reply count with flag 1: why the printer did not take the
// job, as far as its status tells.
#define PRINTER_OFF_LINE 1
#define PRINTER_PAPER_OUT 2
#define PRINTER_BUSY 4

#define PRINT_DONE 0          // every byte reached the device
#define PRINT_FAILED 1        // the output device failed a request; what it got is incomplete
#define PRINT_SPOOL_FAILED 2  // stopped: the job's own spooling failed; its SPM_FILEDONE (count 0) follows

struct SpoolMessage {
    struct Message message;
    UWORD command;
    UWORD unit;
    WORD flag;
    ULONG count;
    struct DateStamp date;
    CONST_STRPTR deviceName;
    LONG deviceUnit;
    char fileName[SPOOL_NAME_SIZE];
    LONG error;  // SPM_FILEDONE, SPM_PRINTDONE: the DOS error code of a failure, or 0
};
