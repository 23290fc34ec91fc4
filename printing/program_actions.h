// The program's actions of the Project and Settings menus that concern no
// job. Main task only.
#pragma once

#include "platform/types.h"

// About: the program's name and version.
void ShowAbout();

// PrinterPrefs: the program PP names, started for the user.
void StartPrinterPrefs();
// Load config: the printer commands of a configuration file the user
// chooses, and the menus built anew with them.
void LoadConfiguration();
