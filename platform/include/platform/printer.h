// printer.device: the system's printer. Programs open unit 0 and write to
// it; the device passes the data to the port device that the printer
// preferences name (parallel.device unit 0 by default), one open period of
// a client being one open period of the port device.
//
// The printer type of the preferences chooses the driver (generic text,
// PostScript, PCL, ESC/P 2): CMD_WRITE translates the printer command
// sequences (docs/printer-commands.md) into its codes, PRD_DUMPRPORT
// renders a picture with the preferences' graphics settings.
#pragma once

#include "platform/exec.h"
#include "platform/graphics.h"

#define PRINTERNAME "printer.device"

#define PRD_RAWWRITE (CMD_NONSTD + 0)    // bytes to the port unchanged; io_Length -1: a NUL-terminated text
#define PRD_PRTCOMMAND (CMD_NONSTD + 1)  // one printer command with its parameters
#define PRD_DUMPRPORT (CMD_NONSTD + 2)   // a rastport's picture, through the driver's graphics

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

// The request of PRD_DUMPRPORT: the part io_SrcX, io_SrcY, io_SrcWidth,
// io_SrcHeight of the rastport's bitmap, whose pens io_ColorMap colours,
// printed io_DestCols × io_DestRows printer dots (0: as io_Special says).
struct IODRPReq {
    struct Message io_Message;
    struct Device* io_Device;
    struct Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
    struct RastPort* io_RastPort;
    struct ColorMap* io_ColorMap;
    ULONG io_Modes;  // the display mode of the picture; 0: square pixels
    UWORD io_SrcX;
    UWORD io_SrcY;
    UWORD io_SrcWidth;
    UWORD io_SrcHeight;
    LONG io_DestCols;
    LONG io_DestRows;
    UWORD io_Special;
};

// io_Special of PRD_DUMPRPORT.
#define SPECIAL_MILCOLS 0x0001   // io_DestCols in thousandths of an inch
#define SPECIAL_MILROWS 0x0002   // io_DestRows in thousandths of an inch
#define SPECIAL_FULLCOLS 0x0004  // as wide as the paper
#define SPECIAL_FULLROWS 0x0008  // as high as the paper
#define SPECIAL_FRACCOLS 0x0010  // io_DestCols a fraction of the width (of 0xFFFFFFFF)
#define SPECIAL_FRACROWS 0x0020  // io_DestRows a fraction of the height
#define SPECIAL_ASPECT 0x0080    // keep the picture's aspect

// One request for every command of printer.device.
// Note: on the platform an IODRPReq, the largest, is 62 bytes; here its
// pointers make it larger, so a request is made sizeof(union printerIO).
union printerIO {
    struct IOStdReq ios;
    struct IODRPReq iodrp;
    struct IOPrtCmdReq iopc;
};

// io_Error of PRD_DUMPRPORT, besides IOERR_ABORTED and the port's errors.
#define PDERR_NOTGRAPHICS 2   // the printer type prints no graphics
#define PDERR_BADDIMENSION 4  // no rastport, or a source outside its bitmap
