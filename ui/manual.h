// The program's manual, "Spoolsteward.guide": the document the Help key
// shows, which the program carries and installs in its own drawer.
#pragma once

#include "platform/types.h"

#define MANUAL_NAME "Spoolsteward.guide"

// The manual's bytes, made from docs/Spoolsteward.guide when the program
// is built.
extern const char manualText[];
extern const ULONG manualSize;

// Writes the manual into the program's drawer (PROGDIR:) when it is not
// there or is not the one the program carries, as after an update. A
// failure is silent: Help then finds no manual, as it would without one.
void InstallManual();
