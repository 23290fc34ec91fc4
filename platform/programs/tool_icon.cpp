// The icon of a program started as from its icon: a program's drawer that
// has none gets a copy of the machine's default tool icon, so Workbench
// shows it and its tool types have a place.
#include "platform/icon.h"
#include "programs/program_start.h"

namespace programs {

bool ProvideToolIcon(CONST_STRPTR name) {
    Library* base = IExec->OpenLibrary("icon.library", 0);
    if (!base) return false;
    bool present = false;
    // An icon.library without its calls yet says so by its version.
    auto* icon =
        base->lib_Version >= 44 ? reinterpret_cast<IconIFace*>(IExec->GetInterface(base, "main", 1, nullptr)) : nullptr;
    if (icon) {
        DiskObject* existing = icon->GetDiskObject(name);
        present = existing != nullptr;
        icon->FreeDiskObject(existing);
        if (!present) {
            DiskObject* tool = icon->GetDefDiskObject(WBTOOL);
            present = tool && icon->PutDiskObject(name, tool);
            icon->FreeDiskObject(tool);
        }
        IExec->DropInterface(reinterpret_cast<Interface*>(icon));
    }
    IExec->CloseLibrary(base);
    return present;
}

}  // namespace programs
