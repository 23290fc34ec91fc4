/*
 * Holds the version string and hands out its text after "$VER:".
 */
#include "core/version.h"

const char versionString[] = "$VER: Spoolsteward 39.38 (28.12.2006)";

const char* VersionIdString() {
    return versionString + 5;
}
