// serial.device: the serial port, as printers on it use it. Its units
// write to host sinks (host.conf); its status query reports the modem
// lines through which a serial printer says whether it is ready.
#pragma once

#include "platform/exec.h"

#define SERIALNAME "serial.device"

struct IOTArray {
    ULONG TermArray0;
    ULONG TermArray1;
};

struct IOExtSer {
    struct IOStdReq IOSer;
    ULONG io_CtlChar;
    ULONG io_RBufLen;
    ULONG io_ExtFlags;
    ULONG io_Baud;
    ULONG io_BrkTime;
    struct IOTArray io_TermArray;
    UBYTE io_ReadLen;
    UBYTE io_WriteLen;
    UBYTE io_StopBits;
    UBYTE io_SerFlags;
    UWORD io_Status;  // SDCMD_QUERY's answer, the IO_STATF_* bits
};

// io_Status bits. The modem lines (bits 3 to 7) are active low, as the
// port's hardware reads them: a set bit means the line is NOT asserted.
// A ready printer asserts DSR and CTS; it drops DSR when off line or out of
// paper and CTS while busy.
#define IO_STATB_DSR 3
#define IO_STATB_CTS 4
#define IO_STATB_CD 5
#define IO_STATB_RTS 6
#define IO_STATB_DTR 7
#define IO_STATB_OVERRUN 8
#define IO_STATB_WROTEBREAK 9
#define IO_STATB_READBREAK 10
#define IO_STATB_XOFFWRITE 11
#define IO_STATB_XOFFREAD 12
#define IO_STATF_DSR (1 << IO_STATB_DSR)
#define IO_STATF_CTS (1 << IO_STATB_CTS)
#define IO_STATF_CD (1 << IO_STATB_CD)
#define IO_STATF_RTS (1 << IO_STATB_RTS)
#define IO_STATF_DTR (1 << IO_STATB_DTR)
#define IO_STATF_OVERRUN (1 << IO_STATB_OVERRUN)
#define IO_STATF_WROTEBREAK (1 << IO_STATB_WROTEBREAK)
#define IO_STATF_READBREAK (1 << IO_STATB_READBREAK)
#define IO_STATF_XOFFWRITE (1 << IO_STATB_XOFFWRITE)
#define IO_STATF_XOFFREAD (1 << IO_STATB_XOFFREAD)

#define SDCMD_QUERY (CMD_NONSTD)  // the same code as PDCMD_QUERY

// io_Error values of the device.
#define SerErr_DevBusy 1  // the unit has an opener already
#define SerErr_LineErr 6  // the line failed during a write
