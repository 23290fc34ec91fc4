// The program's version string, as the platform's version command finds it
// in the program file.
#pragma once

extern const char versionString[];  // "$VER: Spoolsteward 39.38 (28.12.2006)"
