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
};
