// The printer preferences, read from ENV:Sys/printer.prefs (format in
// docs/printer-prefs.md).
#pragma once

#include "platform/preferences.h"

namespace prefs {

// The DOS name of the printer preferences file.
extern const char* const kPrinterPrefsFile;

// Fills `preferences` from the file, with the defaults (parallel port,
// unit 0, no device name) for a missing file and for every setting it
// does not give correctly. FALSE only for a NULL record.
bool ReadPrinterPrefs(Preferences* preferences);

}  // namespace prefs
