// The program's libraries; see libraries.h.
#include "core/libraries.h"

// One table drives both directions: OpenLibraries fills these globals through it entry by entry,
// and CloseLibraries walks it again to empty them. An entry's base tells how far opening got, so
// closing also works after a start that failed halfway.
struct DOSIFace* IDOS = nullptr;
struct IntuitionIFace* IIntuition = nullptr;
struct WorkbenchIFace* IWorkbench = nullptr;
struct GadToolsIFace* IGadTools = nullptr;
struct GraphicsIFace* IGraphics = nullptr;
struct CommoditiesIFace* ICommodities = nullptr;
struct LocaleIFace* ILocale = nullptr;
struct IconIFace* IIcon = nullptr;
struct DataTypesIFace* IDataTypes = nullptr;
struct UtilityIFace* IUtility = nullptr;
struct AslIFace* IAsl = nullptr;
struct KeymapIFace* IKeymap = nullptr;

namespace {

// `iface` is the address of one of the globals above, so storing through it sets that global.
struct LibraryEntry {
    CONST_STRPTR name;
    Library* base;
    void** iface;
};

template <typename Iface>
void** Slot(Iface** iface) {
    return reinterpret_cast<void**>(iface);
}

// One failing entry fails the whole start, so adding a library here makes it a requirement.
LibraryEntry libraries[] = {
    {"dos.library", nullptr, Slot(&IDOS)},
    {"intuition.library", nullptr, Slot(&IIntuition)},
    {"workbench.library", nullptr, Slot(&IWorkbench)},
    {"gadtools.library", nullptr, Slot(&IGadTools)},
    {"graphics.library", nullptr, Slot(&IGraphics)},
    {"commodities.library", nullptr, Slot(&ICommodities)},
    {"locale.library", nullptr, Slot(&ILocale)},
    {"icon.library", nullptr, Slot(&IIcon)},
    {"datatypes.library", nullptr, Slot(&IDataTypes)},
    {"utility.library", nullptr, Slot(&IUtility)},
    {"asl.library", nullptr, Slot(&IAsl)},
    {"keymap.library", nullptr, Slot(&IKeymap)},
};

}  // namespace

BOOL OpenLibraries() {
    for (LibraryEntry& entry : libraries) {
        // Stored before the interface is requested, so CloseLibraries still reaches a library
        // whose interface was refused.
        entry.base = IExec->OpenLibrary(entry.name, 0);
        if (!entry.base) return FALSE;
        *entry.iface = IExec->GetInterface(entry.base, "main", 1, nullptr);
        if (!*entry.iface) return FALSE;
    }
    return TRUE;
}

void CloseLibraries() {
    for (LibraryEntry& entry : libraries) {
        if (!entry.base) break;
        IExec->DropInterface(static_cast<Interface*>(*entry.iface));
        IExec->CloseLibrary(entry.base);
        *entry.iface = nullptr;
        entry.base = nullptr;
    }
}
