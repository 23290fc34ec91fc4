// printer.device: the system's printer. Programs open unit 0 and write to
// it; the device passes the data to the port device that the printer
// preferences name (parallel.device unit 0 by default), one open period of
// a client being one open period of the port device.
//
// The stand-in's printer driver is the generic one: it passes text on
// unchanged (CMD_WRITE) and has no command table (PRD_PRTCOMMAND).
#pragma once

#include "platform/exec.h"

#define PRINTERNAME "printer.device"

#define PRD_RAWWRITE (CMD_NONSTD + 0)    // bytes to the port unchanged; io_Length -1: a NUL-terminated text
#define PRD_PRTCOMMAND (CMD_NONSTD + 1)  // one printer command with its parameters

// The request of PRD_PRTCOMMAND.
struct IOPrtCmdReq {
    struct Message io_Message;
    struct Device* io_Device;
    struct Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
    UWORD io_PrtCommand;
    UBYTE io_Parm0;
    UBYTE io_Parm1;
    UBYTE io_Parm2;
    UBYTE io_Parm3;
};
