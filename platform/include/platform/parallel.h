// parallel.device: the parallel printer port. Its units write to host sinks
// (host.conf), and its status query tells whether the printer is ready.
#pragma once

#include "platform/exec.h"

#define PARALLELNAME "parallel.device"

struct IOPArray {
    ULONG PTermArray0;
    ULONG PTermArray1;
};

struct IOExtPar {
    struct IOStdReq IOPar;
    ULONG io_PExtFlags;
    UBYTE io_Status;  // PDCMD_QUERY's answer, the IOPTF_* bits
    UBYTE io_ParFlags;
    struct IOPArray io_PTermArray;
};

// io_Status bits: set means the printer asserts that line.
#define IOPTB_PARBUSY 0
#define IOPTB_PAPEROUT 1
#define IOPTB_PARSEL 2  // selected: on line
#define IOPTB_RWDIR 3
#define IOPTF_PARBUSY (1 << IOPTB_PARBUSY)
#define IOPTF_PAPEROUT (1 << IOPTB_PAPEROUT)
#define IOPTF_PARSEL (1 << IOPTB_PARSEL)
#define IOPTF_RWDIR (1 << IOPTB_RWDIR)

#define PDCMD_QUERY (CMD_NONSTD)

// io_Error values of the device.
#define ParErr_DevBusy 1  // the unit has an opener already
#define ParErr_LineErr 4  // the printer's line failed during a write
