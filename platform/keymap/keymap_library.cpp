// keymap.library: MapRawKey over the default keymap.
#include "keymap/keymap_library.h"

#include "exec/kernel.h"
#include "keymap/default_keymap.h"
#include "platform/keymap.h"

namespace keymap {

namespace {

KeyMap usKeyMap{"usa"};

WORD MapRawKeyMethod(KeymapIFace*, const InputEvent* event, STRPTR buffer, LONG length, const KeyMap*) {
    if (event == nullptr || event->ie_Class != IECLASS_RAWKEY) return 0;
    return static_cast<WORD>(MapDefault(event->ie_Code, event->ie_Qualifier, buffer, length));
}

KeyMap* AskKeyMapDefaultMethod(KeymapIFace*) {
    return &usKeyMap;
}

}  // namespace

Library* CreateKeymapLibrary() {
    static const APTR vectors[] = {
        kernel::Vector(kernel::InterfaceObtain),
        kernel::Vector(kernel::InterfaceRelease),
        nullptr,
        nullptr,
        kernel::Vector(MapRawKeyMethod),
        kernel::Vector(AskKeyMapDefaultMethod),
        kernel::VectorsEnd(),
    };
    return kernel::MakeLibrary("keymap.library", 53, 1, sizeof(Library), {{"main", vectors}});
}

void DestroyKeymapLibrary(Library* library) {
    IExec->DeleteLibrary(library);
}

}  // namespace keymap
