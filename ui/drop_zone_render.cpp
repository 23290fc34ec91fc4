// DropZoneRender; see drop_zone_render.h. It draws only into the rastport
// the message gives and reads the window's pens and visual info, which
// stay while the zone exists: the zone goes before the window closes.
#include "ui/drop_zone_render.h"

#include "core/libraries.h"
#include "platform/workbench.h"
#include "ui/main_window.h"

namespace {

void DottedFrame(struct RastPort* rp, const struct IBox& box) {
    UWORD pattern = rp->LinePtrn;
    ULONG mode = IGraphics->GetDrMd(rp);
    IGraphics->SetAPen(rp, drawInfo->dri_Pens[SHINEPEN]);
    IGraphics->SetBPen(rp, drawInfo->dri_Pens[SHADOWPEN]);
    IGraphics->SetDrMd(rp, JAM2);  // the gaps of the pattern in the shadow pen
    SetDrPt(rp, 0xF0F0);
    LONG right = box.Left + box.Width - 1;
    LONG bottom = box.Top + box.Height - 1;
    IGraphics->Move(rp, box.Left, box.Top);
    IGraphics->Draw(rp, right, box.Top);
    IGraphics->Draw(rp, right, bottom);
    IGraphics->Draw(rp, box.Left, bottom);
    IGraphics->Draw(rp, box.Left, box.Top);
    IGraphics->SetBPen(rp, drawInfo->dri_Pens[BACKGROUNDPEN]);
    SetDrPt(rp, pattern);
    IGraphics->SetDrMd(rp, mode);
}

}  // namespace

uintptr_t DropZoneRender(struct Hook*, APTR, APTR message) {
    auto* zone = static_cast<struct AppWindowDropZoneMsg*>(message);
    const struct IBox& box = zone->adzm_DropZoneBox;
    if (zone->adzm_Action == ADZMACTION_Enter) {
        DottedFrame(zone->adzm_RastPort, box);
    } else if (zone->adzm_Action == ADZMACTION_Leave) {
        IGadTools->DrawBevelBox(zone->adzm_RastPort, box.Left, box.Top, box.Width, box.Height, GT_VisualInfo,
                                visualInfo, TAG_DONE);
    }
    return 0;
}
