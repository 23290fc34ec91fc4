// The icon of a program started as from its icon: a program's drawer that
// has none gets the program's own icon, or else a copy of the machine's
// default tool icon, so Workbench shows it and its tool types have a place.
#include "icon/icon_file.h"
#include "icon/icon_io.h"
#include "platform/icon.h"
#include "programs/program_start.h"

namespace programs {

namespace {

// Note: on the platform a program's icon comes with it on its disk; here
// the program carries the icon file's text and its first start writes it.
bool WriteShippedIcon(CONST_STRPTR name, CONST_STRPTR iconText) {
    icon::IconRecord record;
    if (!iconText || !icon::ParseIconFile(iconText, record) || record.type != WBTOOL) return false;
    return icon::WriteIconText(icon::IconPath(name), iconText) == 0;
}

}  // namespace

bool ProvideToolIcon(CONST_STRPTR name, CONST_STRPTR iconText) {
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
        if (!present) present = WriteShippedIcon(name, iconText);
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
