// The program's icon on the host windows; see host_window_icon.h.
#include "host/host_window_icon.h"

#include "display/display.h"
#include "platform/exec.h"
#include "platform/icon.h"

namespace host {

bool ShowIconOnHostWindows(CONST_STRPTR name) {
    Library* base = IExec->OpenLibrary("icon.library", 44);
    if (base == nullptr) return false;
    auto* icons = reinterpret_cast<IconIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    bool shown = false;
    if (icons != nullptr) {
        if (DiskObject* icon = icons->GetDiskObject(name)) {
            const auto* picture = static_cast<const IconPicture*>(icon->do_Gadget.GadgetRender);
            // An icon can load without a picture: the answer is then FALSE although the icon was
            // found, and the windows are left alone.
            if (picture != nullptr && picture->ip_RGBA != nullptr) {
                SetHostWindowIcon(picture->ip_Width, picture->ip_Height, picture->ip_RGBA);
                shown = true;
            }
            // The picture is reached through the icon, so the icon is freed only after
            // SetHostWindowIcon has returned.
            icons->FreeDiskObject(icon);
        }
        // Given back in reverse order, also when no icon was found.
        IExec->DropInterface(reinterpret_cast<Interface*>(icons));
    }
    IExec->CloseLibrary(base);
    return shown;
}

}  // namespace host
