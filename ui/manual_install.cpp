// InstallManual: the manual the program carries, put where amigaguide.library
// looks for it. The copy there is written anew only when it differs, and
// under a new name first, so that a start cut short leaves the old one.
//
// Note: on the platform an installer puts the manual beside the program;
// here the program's drawer lives in the machine's root, apart from the
// host's program file, so the program writes it there itself.
#include <cstring>

#include "core/libraries.h"
#include "core/memory_pool.h"
#include "ui/manual.h"

namespace {

const char kInstalled[] = "PROGDIR:" MANUAL_NAME;
const char kWritten[] = "PROGDIR:" MANUAL_NAME ".new";

// Whether the installed file holds exactly the manual's bytes.
bool Installed() {
    BPTR file = IDOS->Open(kInstalled, MODE_OLDFILE);
    if (!file) return false;
    bool same = false;
    if (auto* copy = static_cast<char*>(AllocateMemory(manualSize + 1))) {
        // One byte more than the manual: a longer file reads more.
        LONG length = IDOS->Read(file, copy, static_cast<LONG>(manualSize + 1));
        same = length == static_cast<LONG>(manualSize) && std::memcmp(copy, manualText, manualSize) == 0;
        FreeMemory(copy);
    }
    IDOS->Close(file);
    return same;
}

}  // namespace

void InstallManual() {
    if (Installed()) return;
    BPTR file = IDOS->Open(kWritten, MODE_NEWFILE);
    if (!file) return;
    bool written = IDOS->Write(file, manualText, static_cast<LONG>(manualSize)) == static_cast<LONG>(manualSize);
    written = IDOS->Close(file) && written;  // Close writes what was buffered
    if (written && (IDOS->DeleteFile(kInstalled) || IDOS->IoErr() == ERROR_OBJECT_NOT_FOUND) &&
        IDOS->Rename(kWritten, kInstalled))
        return;
    IDOS->DeleteFile(kWritten);
}
