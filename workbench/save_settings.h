// Saving the settings into the program's icon, in the form the next
// Workbench start reads.
#pragma once

// The Save menu operation, also run when the AppIcon is snapshot: every
// setting, with the window's and the AppIcon's places, becomes the icon's
// tool types, its STARTPRI and TOOLPRI tool types kept.
void SaveSettings();
