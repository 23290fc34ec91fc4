// The table of the machine's programs and finding one by DOS path. Each
// program has a file at its path and a tool icon beside it, made at boot
// when missing, so that DOS, Workbench's drawers and the shell see it like
// any other program; the file only marks the place, the program itself is
// its entry here.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "dos/dos_calls.h"
#include "dos/dos_platform.h"
#include "programs/exchange_program.h"
#include "programs/machine_programs.h"
#include "programs/printer_prefs_editor.h"
#include "programs/program_start.h"
#include "utility/latin1_case.h"

namespace programs {

namespace {

const MachineProgram table[] = {
    {"SYS:Prefs/Printer", PrinterPrefsMain},
    {"SYS:Tools/Commodities/Exchange", ExchangeMain},
};

// The host path of an existing object a DOS name resolves to, or "".
std::string ExistingPath(CONST_STRPTR name) {
    dos::HostPath resolved;
    if (!dos::ResolvePath(name, resolved) || !resolved.exists) return "";
    return resolved.path;
}

// What a program's own file holds: a line that says what it is.
const char marker[] = "machine program\n";

}  // namespace

const MachineProgram* FindMachineProgram(BPTR drawerLock, CONST_STRPTR name) {
    if (!name || !*name) return nullptr;
    LONG saved = dos::GetIoErr();
    BPTR previous = drawerLock ? dos::calls::CurrentDir(nullptr, drawerLock) : ZERO;
    std::string path = ExistingPath(name);
    if (drawerLock) dos::calls::CurrentDir(nullptr, previous);
    const MachineProgram* found = nullptr;
    for (const MachineProgram& program : table) {
        if (!path.empty() && ExistingPath(program.path) == path) found = &program;
    }
    dos::SetIoErrCode(saved);  // looking is no failure of the caller's
    return found;
}

const MachineProgram* FindOnCommandPath(CONST_STRPTR word) {
    if (std::strpbrk(word, ":/")) return nullptr;
    for (const MachineProgram& program : table) {
        if (utility::Stricmp(dos::calls::FilePart(nullptr, program.path), word) == 0 &&
            FindMachineProgram(ZERO, program.path)) {
            return &program;
        }
    }
    return nullptr;
}

void InstallMachinePrograms() {
    dos::SetMachineCommandRunner(RunMachineCommand);
    for (const MachineProgram& program : table) {
        // Each drawer on the way, then the file, as far as they are missing.
        std::string path = program.path;
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            dos::HostPath drawer;
            if (dos::ResolvePath(path.substr(0, slash).c_str(), drawer) && !drawer.exists) {
                mkdir(drawer.path.c_str(), 0700);
            }
        }
        ProvideToolIcon(program.path);
        dos::HostPath file;
        if (!dos::ResolvePath(program.path, file) || file.exists) continue;
        int fd = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (write(fd, marker, sizeof marker - 1) < 0) {
            // A file without its line still marks the place.
        }
        close(fd);
    }
}

}  // namespace programs
