// Visual info (what GadTools needs to know of a screen to draw on it) and
// bevel boxes.
#include <new>

#include "gadtools/gt_calls.h"
#include "utility/tag_lists.h"

namespace gadtools {

APTR GetVisualInfoA(Screen* screen, const TagItem*) {
    if (screen == nullptr) return nullptr;
    // Running out of memory gives null, the same result as a null screen, so one test by the
    // caller covers both.
    auto* vi = new (std::nothrow) VisualInfo{screen, intui::ScreenDrawInfo(screen)};
    return vi;
}

void FreeVisualInfo(APTR vi) {
    delete static_cast<VisualInfo*>(vi);
}

void DrawBevelBoxA(RastPort* rp, LONG left, LONG top, LONG width, LONG height, const TagItem* tags) {
    auto* vi = reinterpret_cast<VisualInfo*>(utility::GetTagData(GT_VisualInfo, 0, tags));
    if (rp == nullptr || vi == nullptr) return;
    // The tag needs nonzero data to count: GTBB_Recessed with 0 still draws a raised box.
    bool recessed =
        utility::FindTagItem(GTBB_Recessed, tags) != nullptr && utility::GetTagData(GTBB_Recessed, 0, tags) != 0;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // The modes are set on a copy, so the caller's draw mode and patterns stay as they were.
    RastPort r = *rp;
    r.DrawMode = JAM1;
    r.AreaPtrn = nullptr;
    r.LinePtrn = 0xFFFF;
    if (utility::GetTagData(GTBB_FrameType, BBFT_BUTTON, tags) == BBFT_RIDGE) {
        intui::Bevel(&r, vi->drawInfo, left, top, width, height, recessed);
        // The inner frame sits one pixel in with the opposite relief: a 20 by 10 ridge at 5,5 gets
        // an 18 by 8 frame at 6,6.
        intui::Bevel(&r, vi->drawInfo, left + 1, top + 1, width - 2, height - 2, !recessed);
        return;
    }
    intui::Bevel(&r, vi->drawInfo, left, top, width, height, recessed);
}

}  // namespace gadtools
