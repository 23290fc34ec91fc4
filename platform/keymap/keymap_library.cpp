// keymap.library: MapRawKey over the host's characters and the default keymap.
#include "keymap/keymap_library.h"

#include "exec/kernel.h"
#include "keymap/host_keys.h"
#include "platform/keymap.h"

namespace keymap {

namespace {

// Exposes key mapping as a library: a raw key event goes through MapKey to the host's or the
// default characters, while the one static usKeyMap stands for the default keymap.
KeyMap usKeyMap{"usa"};

// The KeyMap argument is ignored. Null and other event classes give 0, and MapKey's -1 for a short
// buffer passes through the cast unchanged.
WORD MapRawKeyMethod(KeymapIFace*, const InputEvent* event, STRPTR buffer, LONG length, const KeyMap*) {
    if (event == nullptr || event->ie_Class != IECLASS_RAWKEY) return 0;
    return static_cast<WORD>(MapKey(event, buffer, length));
}

KeyMap* AskKeyMapDefaultMethod(KeymapIFace*) {
    return &usKeyMap;
}

}  // namespace

Library* CreateKeymapLibrary() {
    // Slot order is the interface, so the null entries must keep their places.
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
