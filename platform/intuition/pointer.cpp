// The window's pointer: normal, or the busy pointer, which with
// WA_PointerDelay shows only once the busy state has lasted a moment.
#include "display/display.h"
#include "intuition/intuition_state.h"
#include "utility/tag_lists.h"

namespace intui {

void SetWindowPointerA(Window* w, const TagItem* tags) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    WindowState* st = StateOf(w);
    bool busy = utility::GetTagData(WA_BusyPointer, FALSE, tags) != 0;
    if (busy && !st->busyPointer) st->busySince = ClockNow();
    st->busyPointer = busy;
    st->pointerDelay = busy && utility::GetTagData(WA_PointerDelay, FALSE, tags) != 0;
    gfx::DisplayChanged();
}

bool PointerShownBusy(const Window* w) {
    const WindowState* st = StateOf(w);
    if (!st->busyPointer) return false;
    if (!st->pointerDelay) return true;
    PlatformTime now = ClockNow();
    UQUAD since = static_cast<UQUAD>(st->busySince.seconds) * 1000000 + st->busySince.micros;
    UQUAD at = static_cast<UQUAD>(now.seconds) * 1000000 + now.micros;
    return at - since >= host::CurrentDisplayConfig().pointerDelayMicros;
}

}  // namespace intui
