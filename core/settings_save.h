// Saving the settings into the program's icon.
#pragma once

// The Save menu operation.
void SaveSettings();
