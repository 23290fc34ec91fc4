// LoadProgramIcon; see workbench.h. The icon with the saved settings lives
// in the program's own drawer, named after the program.
#include <cstring>

#include "core/format_text.h"
#include "core/libraries.h"
#include "workbench/workbench.h"

struct DiskObject* LoadProgramIcon(STRPTR path) {
    char program[PROGRAM_ICON_PATH_SIZE];
    CONST_STRPTR name = program;
    if (IDOS->GetProgramName(program, sizeof program)) {
        name = IDOS->FilePart(program);
    } else {
        name = IExec->FindTask(nullptr)->tc_Node.ln_Name;
    }
    char iconPath[PROGRAM_ICON_PATH_SIZE];
    // A name too long for the path is cut, as the platform's buffer would.
    char shortName[PROGRAM_ICON_PATH_SIZE - 9];
    std::strncpy(shortName, name, sizeof shortName - 1);
    shortName[sizeof shortName - 1] = 0;
    FormatText(iconPath, "PROGDIR:%s", shortName);
    if (path) std::strcpy(path, iconPath);
    return IIcon->GetDiskObjectNew(iconPath);
}
