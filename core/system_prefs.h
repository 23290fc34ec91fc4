// The system preferences as the program gets them.
//
// Note: intuition.library does not offer GetPrefs yet, so this reads the
// printer preferences through the platform's reader. Once it does, the
// one call below becomes IIntuition->GetPrefs(buffer, size).
#pragma once

#include "platform/preferences.h"
#include "platform/prefs/printer_prefs.h"

inline struct Preferences* GetSystemPrefs(struct Preferences* buffer, WORD size) {
    return size >= WORD(sizeof(Preferences)) && prefs::ReadPrinterPrefs(buffer) ? buffer : nullptr;
}
