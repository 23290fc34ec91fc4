// The status gauge's hook: GM_RENDER draws it, OM_SET takes the level,
// the maximum and the text and draws at once when they change what the
// gauge shows (GM_RENDER redraws it wherever Intuition needs it, so what
// is on screen is always the gauge as set); every other method, the hit
// test included, answers 0, so the gauge never becomes active and clicks
// on it do nothing.
#include "ui/status_gauge.h"

#include <cstring>

#include "core/libraries.h"
#include "platform/graphics.h"
#include "platform/utility.h"
#include "ui/main_window.h"

// Zeroed at program start, so until the first OM_SET the total is 0 and the text empty, and a
// render shows the frame without a bar.
struct GaugeData gaugeData;

namespace {

// The bar's length in 128ths of the maximum, so that the product with the
// inner width stays within 32 bits for every level up to the maximum (a
// print of more than 32 MB fills in proportion); 0 without a maximum.
ULONG BarParts(const GaugeData& data) {
    if (data.total == 0) return 0;
    ULONG level = data.current < data.total ? data.current : data.total;
    return static_cast<ULONG>(static_cast<UQUAD>(level) * 128 / data.total);
}

LONG BarEnd(LONG x, LONG inner) {
    return x + 1 + static_cast<LONG>(BarParts(gaugeData) * static_cast<ULONG>(inner) / 128);
}

// Whether two states draw the same gauge: a print sends thousands of
// levels that move neither the bar nor the percentage in its text.
bool LooksTheSame(const GaugeData& a, const GaugeData& b) {
    return BarParts(a) == BarParts(b) && a.textLength == b.textLength && std::memcmp(a.text, b.text, a.textLength) == 0;
}

// Repaints the whole inside each time, bar and then background, because the text is drawn in JAM1
// and would otherwise pile up on the previous one.
void DrawGauge(Gadget* gadget, GadgetInfo* info, RastPort* rp, LONG redraw) {
    LONG x = gadget->LeftEdge, y = gadget->TopEdge, w = gadget->Width, h = gadget->Height;
    const UWORD* pens = info->gi_DrInfo->dri_Pens;
    // Only a full redraw needs the frame; updates from OM_SET paint inside it. If the image cannot
    // be created, the bar and text are still drawn.
    if (redraw == GREDRAW_REDRAW) {
        if (auto* frame = static_cast<Image*>(IIntuition->NewObject(nullptr, "frameiclass", IA_Width, w, IA_Height, h,
                                                                    IA_EdgesOnly, TRUE, TAG_DONE))) {
            IIntuition->DrawImageState(rp, frame, x, y, IDS_SELECTED, info->gi_DrInfo);
            IIntuition->DisposeObject(frame);
        }
    }
    IGraphics->SetDrMd(rp, JAM1);
    LONG end = BarEnd(x, w - 2);
    if (end - 1 > x + 1) {
        IGraphics->SetAPen(rp, pens[FILLPEN]);
        IGraphics->RectFill(rp, x + 1, y + 1, end - 1, y + h - 2);
    }
    if (end < x + w - 2) {
        IGraphics->SetAPen(rp, pens[BACKGROUNDPEN]);
        IGraphics->RectFill(rp, end, y + 1, x + w - 2, y + h - 2);
    }
    // The cut is made on a local length, so the stored text stays whole and a wider gauge shows
    // more of it.
    ULONG length = gaugeData.textLength;
    while (length > 0 && IGraphics->TextLength(rp, gaugeData.text, length) > w - 2) --length;
    LONG width = IGraphics->TextLength(rp, gaugeData.text, length);
    IGraphics->SetAPen(rp, pens[FILLTEXTPEN]);
    // Centred in the area inside the frame: with w 102 and a text 40 wide, it starts at x + 31.
    IGraphics->Move(rp, x + 1 + (w - 2 - width) / 2, y + 1 + (h - 2 - rp->TxHeight) / 2 + rp->TxBaseline);
    IGraphics->Text(rp, gaugeData.text, length);
}

// Attributes missing from the list keep their values.
void TakeAttributes(TagItem* tags) {
    TagItem* state = tags;
    while (TagItem* tag = IUtility->NextTagItem(&state)) {
        switch (tag->ti_Tag) {
            case GAUGE_Total:
                gaugeData.total = static_cast<ULONG>(tag->ti_Data);
                break;
            case GAUGE_Current:
                gaugeData.current = static_cast<ULONG>(tag->ti_Data);
                break;
            case GAUGE_Text: {
                auto text = reinterpret_cast<CONST_STRPTR>(tag->ti_Data);
                // At most 81 characters are kept; strncpy does not terminate a longer text, hence
                // the explicit zero. A null text clears the old one.
                std::strncpy(gaugeData.text, text ? text : "", GAUGE_TEXT_SIZE - 1);
                gaugeData.text[GAUGE_TEXT_SIZE - 1] = 0;
                gaugeData.textLength = static_cast<UWORD>(std::strlen(gaugeData.text));
                break;
            }
            default:
                break;
        }
    }
}

uintptr_t GaugeDispatch(Hook*, APTR object, APTR message) {
    auto* gadget = static_cast<Gadget*>(object);
    switch (static_cast<Msg>(message)->MethodID) {
        case GM_RENDER: {
            auto* render = static_cast<gpRender*>(message);
            if (render->gpr_RPort && render->gpr_GInfo)
                DrawGauge(gadget, render->gpr_GInfo, render->gpr_RPort, render->gpr_Redraw);
            return 0;
        }
        case OM_SET: {
            auto* set = static_cast<opSet*>(message);
            GaugeData shown = gaugeData;
            TakeAttributes(set->ops_AttrList);
            if (LooksTheSame(shown, gaugeData)) return 1;
            if (RastPort* rp = IIntuition->ObtainGIRPort(set->ops_GInfo)) {
                DrawGauge(gadget, set->ops_GInfo, rp, GREDRAW_UPDATE);
                IIntuition->ReleaseGIRPort(rp);
            }
            return 1;
        }
        default:
            return 0;
    }
}

}  // namespace

struct Hook GaugeHook = {{nullptr, nullptr}, GaugeDispatch, nullptr, nullptr};

void MakeStatusGauge(struct Gadget* gadget) {
    gadget->Flags = GFLG_GADGHNONE;
    gadget->GadgetType |= GTYP_CUSTOMGADGET;
    // For a custom gadget, Intuition takes the hook's address from MutualExclude.
    gadget->MutualExclude = reinterpret_cast<uintptr_t>(&GaugeHook);
    gadget->SpecialInfo = &gaugeData;
}

void SetStatusGauge(ULONG level, ULONG maximum, CONST_STRPTR text) {
    // Without an open window the values are dropped, not kept for the next one.
    if (!mainWindow || !statusGauge) return;
    IIntuition->SetGadgetAttrs(statusGauge, mainWindow, nullptr, GAUGE_Total, maximum, GAUGE_Current, level, GAUGE_Text,
                               text, TAG_DONE);
}
