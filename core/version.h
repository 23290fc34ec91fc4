// The program's version string, as the platform's version command finds it
// in the program file.
#pragma once

extern const char versionString[];  // "$VER: Spoolsteward 39.38 (28.12.2006)"

// The id string of the program's device and the source of its commodity
// title: the version string from the character after "$VER:", so it
// begins with a blank.
const char* VersionIdString();
