// The printer preferences, read from ENV:Sys/printer.prefs (format in
// docs/printer-prefs.md).
#pragma once

#include <string>

#include "platform/preferences.h"

namespace prefs {

// The DOS name of the printer preferences file.
extern const char* const kPrinterPrefsFile;

// Fills `preferences` from the file, with the defaults (parallel port,
// unit 0, no device name; the generic type, grey shade, ordered
// dithering, threshold 8, density 3, fractional scaling, A4, no limits)
// for a missing file and for every setting it
// does not give correctly. FALSE only for a NULL record.
// Fills `preferences` from the preferences file `name` as above; FALSE
// with IoErr set when the file cannot be read.
bool ReadPrinterPrefsFile(CONST_STRPTR name, Preferences* preferences);

// Takes one setting of the file, `key` and its `value`, into
// `preferences`; a key not known or a value not valid changes nothing.
void ApplyPrinterPrefsSetting(const std::string& key, const std::string& value, Preferences* preferences);

// Preferences in use for this boot (UsePrinterPrefs) come before the file.
bool ReadPrinterPrefs(Preferences* preferences);

// Note: on the platform ENV: lives in memory and holds the preferences in
// use, while saved ones go to ENVARC: as well. Here ENV: is on disk and
// holds the saved preferences; those only used are kept in memory until
// the machine goes down.
//
// Puts `preferences` in use until the machine goes down (or until saved
// ones replace them); NULL goes back to the file's.
void UsePrinterPrefs(const Preferences* preferences);
// Writes `preferences` to the file (whole or not at all) and drops those
// only used. FALSE with IoErr set when the file cannot be written.
bool SavePrinterPrefs(const Preferences* preferences);

}  // namespace prefs
