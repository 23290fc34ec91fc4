// SYS:Prefs/Printer, the printer preferences editor: a GadTools window on
// the Workbench screen that edits what printer.device reads (the port, its
// unit, a device of its own, the printer type and the graphics settings)
// with Save, Use and Cancel.
#pragma once

#include "platform/types.h"

namespace programs {

// The window's title, as tests and pictures find it, and its gadgets' IDs.
extern const char* const kPrinterPrefsTitle;
// From 1: the window's own gadgets carry 0.
enum PrinterPrefsGadget {
    PRINTERPREFS_PORT = 1,
    PRINTERPREFS_UNIT,
    PRINTERPREFS_DEVICE,
    PRINTERPREFS_SAVE,
    PRINTERPREFS_USE,
    PRINTERPREFS_CANCEL,
    // The printer type and the graphics settings.
    PRINTERPREFS_TYPE,
    PRINTERPREFS_SHADE,
    PRINTERPREFS_DITHER,
    PRINTERPREFS_THRESHOLD,
    PRINTERPREFS_DENSITY,
    PRINTERPREFS_SCALING,
    PRINTERPREFS_PAPER,
    PRINTERPREFS_MAXWIDTH,
    PRINTERPREFS_MAXHEIGHT,
    PRINTERPREFS_CHANNEL
};

// The program's entry. From a shell it takes FROM (preferences file to
// start from), EDIT, USE and SAVE: USE or SAVE applies the preferences
// without a window. From Workbench it opens the window with the current
// preferences. CTRL-C is Cancel. Returns 0, or RETURN_FAIL when the
// window or the files fail.
LONG PrinterPrefsMain();

}  // namespace programs
