// AddListDropZone and RemoveListDropZone; see list_drop_zone.h. The zone
// covers the job list without its scroller, so that a drag over the
// scroller still scrolls nothing and a drop there is a drop on the window.
#include "ui/list_drop_zone.h"

#include "core/libraries.h"
#include "platform/workbench.h"
#include "ui/drop_zone_render.h"
#include "ui/main_window.h"

namespace {

struct AppWindowDropZone* listDropZone = nullptr;
struct Hook dropZoneHook = {{nullptr, nullptr}, DropZoneRender, nullptr, nullptr};

}  // namespace

void AddListDropZone() {
    if (!appWindow || IWorkbench->Data.LibBase->lib_Version <= 43) return;
    listDropZone = IWorkbench->AddAppWindowDropZone(appWindow, 1, 0, WBDZA_Left, LONG(jobListView->LeftEdge), WBDZA_Top,
                                                    LONG(jobListView->TopEdge), WBDZA_Width,
                                                    LONG(jobListView->Width - scrollerWidth), WBDZA_Height,
                                                    LONG(jobListView->Height), WBDZA_Hook, &dropZoneHook, TAG_DONE);
}

void RemoveListDropZone() {
    if (listDropZone) IWorkbench->RemoveAppWindowDropZone(appWindow, listDropZone);
    listDropZone = nullptr;
}
