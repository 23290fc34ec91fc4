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

#define PRD_RAWWRITE (CMD_NONSTD + 0)       // bytes to the port unchanged; io_Length -1: a NUL-terminated text
#define PRD_PRTCOMMAND (CMD_NONSTD + 1)     // one printer command with its parameters
#define PRD_DUMPRPORT (CMD_NONSTD + 2)      // a rastport's picture, through the driver's graphics
#define PRD_DUMPRPORTTAGS (CMD_NONSTD + 3)  // the same, with a tag list of how to print it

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

// The request of PRD_DUMPRPORTTAGS: a PRD_DUMPRPORT's and its tags.
// Note: on the platform the fields follow each other in one record; here
// the IODRPReq is the first field, so that the device reads both alike.
struct IODRPTagsReq {
    struct IODRPReq iodrp;
    struct TagItem* io_TagList;
};

// Tags of PRD_DUMPRPORTTAGS.
// Note: the stand-in's own: the picture's file as a baseline JPEG, which
// a printer that reads JPEG itself (PostScript's DCTDecode) is sent as it
// is instead of the pixels, when the whole bitmap of true colour prints
// in colour. Both or neither.
#define DRPA_Dummy (TAG_USER + 0x60000)
#define DRPA_JPEGData (DRPA_Dummy + 0x100)  // const UBYTE*
#define DRPA_JPEGSize (DRPA_Dummy + 0x101)  // ULONG
// Note: the stand-in's own too: the picture's rows from a hook, for a
// picture that is not held whole (a file decoded as it prints). The
// bitmap gives the picture's size and form (its BytesPerRow, Rows and
// Depth) and holds no pixels (Planes[0] NULL); the hook is called with
// the request as its object and a DRPSourceRow as its message, puts row
// `dsr_Row` of the bitmap, BytesPerRow bytes in the bitmap's form, at
// `dsr_Buffer` and returns nonzero, or 0 when the row cannot be had, which
// ends the picture with PDERR_CANCEL. Rows are asked for from the top
// down, each at most once.
#define DRPA_SourceRows (DRPA_Dummy + 0x102)  // struct Hook*

struct DRPSourceRow {
    ULONG dsr_Row;
    UBYTE* dsr_Buffer;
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
    struct IODRPTagsReq iodrpt;
    struct IOPrtCmdReq iopc;
};

// io_Error of PRD_DUMPRPORT, besides IOERR_ABORTED and the port's errors.
#define PDERR_CANCEL 1        // the picture's rows stopped coming (DRPA_SourceRows)
#define PDERR_NOTGRAPHICS 2   // the printer type prints no graphics
#define PDERR_BADDIMENSION 4  // no rastport, or a source outside its bitmap
