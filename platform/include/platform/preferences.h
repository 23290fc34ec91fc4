// The system preferences that intuition.library hands out with GetPrefs.
//
// Note: the platform's record holds every system preference (232 bytes);
// the stand-in's holds the printer fields that programs here read.
#pragma once

#include "platform/types.h"

#define DEVNAME_SIZE 16

// PrinterPort: the port a printer without a device name of its own uses.
#define PARALLEL_PRINTER 0x00
#define SERIAL_PRINTER 0x01

struct Preferences {
    UBYTE PrinterPort;              // PARALLEL_PRINTER or SERIAL_PRINTER
    UBYTE DefaultPrtUnit;           // unit of the printer's port device
    char PrtDevName[DEVNAME_SIZE];  // the port device's name without ".device"; empty: by PrinterPort
    // The printer's language and the graphics settings (docs/printer-prefs.md).
    UBYTE PrinterType;     // PT_ below
    UBYTE PrintShade;      // SHADE_ below
    UBYTE PrintDither;     // DITHER_ below
    UBYTE PrintThreshold;  // 1 to 15: black and white, a dot where the brightness is below 16ths of this
    UBYTE PrintDensity;    // 1 to 7: the printer's resolutions, lowest first
    UBYTE PrintScaling;    // SCALE_ below
    UBYTE PaperSize;       // PAPER_ below
    UBYTE PrintChannel;    // CHANNEL_ below: which bytes reach the printer
    UWORD PrintMaxWidth;   // the widest picture, in tenths of an inch; 0: the paper's
    UWORD PrintMaxHeight;  // the highest picture, in tenths of an inch; 0: the paper's
};

#define PT_GENERIC 0     // plain text, no graphics
#define PT_POSTSCRIPT 1  // PostScript level 2
#define PT_PCL 2         // HP PCL (LaserJet)
#define PT_ESCP2 3       // Epson ESC/P 2

#define SHADE_BW 0
#define SHADE_GREYSCALE 1
#define SHADE_COLOR 2

#define DITHER_ORDERED 0
#define DITHER_HALFTONE 1
#define DITHER_DIFFUSION 2  // error diffusion

#define SCALE_FRACTION 0  // any size
#define SCALE_INTEGER 1   // whole multiples of the source's pixels

#define PAPER_A4 0
#define PAPER_LETTER 1
#define PAPER_LEGAL 2

// Note: the stand-in's own. Whether the way to the printer passes every
// byte; a PostScript printer then gets pictures as binary data.
#define CHANNEL_TEXT 0    // 7-bit text only, as a serial line may be
#define CHANNEL_BINARY 1  // 8-bit clean: a network port, USB, a file
