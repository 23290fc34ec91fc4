// Scrolling a GadTools list view by one row, with lists of 100 and 10,000
// entries, against drawing the same visible rows by hand with the same
// render code: the ratio shows whether a scroll costs more for a longer
// list (it should not: the list view keeps its first shown node).
//
//   bench_listview [scrolls per run] [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "display/display.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/intuition.h"

namespace {

using bench::Clock;
using bench::Median;
// Fetched in main before the first Measure and dropped after the last. It is global because
// RenderHook's fixed arguments leave no room to pass it.
GraphicsIFace* G = nullptr;

double MicrosPer(Clock::duration d, long n) {
    return std::chrono::duration<double, std::micro>(d).count() / n;
}

// Shared by RenderHook and the by-hand loop, so both timings pay the same drawing cost. The fill
// comes first because JAM1 draws only the glyphs' own pixels and would leave the old row's text
// showing between them.
void DrawRow(RastPort* rp, const DrawInfo* dri, const Rectangle& b, const char* name, bool selected) {
    G->SetAPen(rp, dri->dri_Pens[selected ? FILLPEN : BACKGROUNDPEN]);
    G->SetDrMd(rp, JAM1);
    G->RectFill(rp, b.MinX, b.MinY, b.MaxX, b.MaxY);
    G->SetAPen(rp, dri->dri_Pens[selected ? FILLTEXTPEN : TEXTPEN]);
    // Text draws from the baseline, not the top of the row, hence TxBaseline added to MinY.
    G->Move(rp, b.MinX + 4, b.MinY + rp->TxBaseline);
    G->Text(rp, name, static_cast<ULONG>(std::strlen(name)));
}

// Answers LV_DRAW only. Any state other than LVR_NORMAL is drawn in the selected pens.
uintptr_t RenderHook(Hook*, APTR node, APTR message) {
    auto* msg = static_cast<LVDrawMsg*>(message);
    if (msg->lvdm_MethodID != LV_DRAW) return LVCB_UNKNOWN;
    DrawRow(msg->lvdm_RastPort, msg->lvdm_DrawInfo, msg->lvdm_Bounds, static_cast<Node*>(node)->ln_Name,
            msg->lvdm_State != LVR_NORMAL);
    return LVCB_OK;
}

// Made once in main and borrowed by every Measure, which frees none of it.
struct Setup {
    IntuitionIFace* I;
    GadToolsIFace* GT;
    Screen* screen;
    APTR vi;
};

// Microseconds per one-row scroll (or per hand redraw of the visible rows).
void Measure(const Setup& s, long entries, long scrolls, double* scroll, double* byHand) {
    // Both vectors get their full size at once and must not grow afterwards: the list links point
    // into nodes, and each ln_Name points into a string of names.
    std::vector<std::string> names(static_cast<size_t>(entries));
    std::vector<Node> nodes(static_cast<size_t>(entries));
    List list;
    IExec->NewList(&list);
    for (long i = 0; i < entries; ++i) {
        names[static_cast<size_t>(i)] = "Job " + std::to_string(i);
        nodes[static_cast<size_t>(i)].ln_Name = names[static_cast<size_t>(i)].data();
        IExec->AddTail(&list, &nodes[static_cast<size_t>(i)]);
    }
    Hook hook{};
    hook.h_Entry = RenderHook;
    Gadget* glist = nullptr;
    Gadget* g = s.GT->CreateContext(&glist);
    NewGadget ng{};
    ng.ng_VisualInfo = s.vi;
    ng.ng_LeftEdge = 10;
    ng.ng_TopEdge = 30;
    ng.ng_Width = 400;
    // Twenty rows plus two pixels above and below: a font 8 high gives 20 * 8 + 4 = 164.
    ng.ng_Height = static_cast<WORD>(20 * s.screen->Font->ta_YSize + 4);
    Gadget* lv = s.GT->CreateGadget(LISTVIEW_KIND, g, &ng, GTLV_Labels, &list, GTLV_CallBack, &hook, GTLV_ShowSelected,
                                    nullptr, TAG_DONE);
    Window* w = s.I->OpenWindowTags(WA_Left, 0, WA_Top, 20, WA_Width, 440, WA_Height, ng.ng_Height + 60, WA_Gadgets,
                                    glist, WA_Title, "Bench", TAG_DONE);
    // The middle of the list, 50 of 100 or 5000 of 10,000, leaves a full view of rows below it.
    // The long jump there is made before the clock starts.
    LONG top = static_cast<LONG>(entries / 2);
    s.GT->GT_SetGadgetAttrs(lv, w, nullptr, GTLV_Top, top, TAG_DONE);
    auto start = Clock::now();
    // With 100 entries the top goes 50, 51, 50, 51, so the view moves back and forth by one row
    // and never reaches an end of the list.
    for (long i = 0; i < scrolls; ++i) s.GT->GT_SetGadgetAttrs(lv, w, nullptr, GTLV_Top, top + (i & 1), TAG_DONE);
    *scroll = MicrosPer(Clock::now() - start, scrolls);
    // By hand: the same 20 rows with the same drawing, no list view.
    DrawInfo* dri = s.I->GetScreenDrawInfo(s.screen);
    start = Clock::now();
    for (long i = 0; i < scrolls; ++i) {
        // Indexed straight from the vector, whose order is the list's, so finding the first row
        // costs the same at either length.
        Node* n = &nodes[static_cast<size_t>(top + (i & 1))];
        for (LONG row = 0; row < 20 && n->ln_Succ != nullptr; ++row, n = n->ln_Succ) {
            // 32 is the gadget's top edge of 30 plus the two pixels above the rows.
            WORD y = static_cast<WORD>(32 + row * s.screen->Font->ta_YSize);
            // Rectangle bounds are inclusive, hence the - 1: with a font 8 high, row 0 covers 32
            // to 39 and row 1 starts at 40.
            Rectangle b{12, y, 390, static_cast<WORD>(y + s.screen->Font->ta_YSize - 1)};
            DrawRow(w->RPort, dri, b, n->ln_Name, false);
        }
    }
    *byHand = MicrosPer(Clock::now() - start, scrolls);
    // The window goes first because it still uses the gadgets. The list, names and hook are
    // locals, so both must be gone before Measure returns.
    s.I->CloseWindow(w);
    s.GT->FreeGadgets(glist);
}

}  // namespace

int main(int argc, char** argv) {
    long scrolls = argc > 1 ? std::atol(argv[1]) : 2000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    host::DisplayConfig config;
    // The display is chosen before the boot, and needs no host window.
    config.backend = "headless";
    host::SetDisplayConfig(config);
    PlatformConfig platform;
    platform.taskName = "bench";
    if (!BootPlatform(platform)) return 1;
    Library* gfxBase = IExec->OpenLibrary("graphics.library", 0);
    Library* intuitionBase = IExec->OpenLibrary("intuition.library", 0);
    Library* gadToolsBase = IExec->OpenLibrary("gadtools.library", 0);
    G = reinterpret_cast<GraphicsIFace*>(IExec->GetInterface(gfxBase, "main", 1, nullptr));
    Setup s{reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(intuitionBase, "main", 1, nullptr)),
            reinterpret_cast<GadToolsIFace*>(IExec->GetInterface(gadToolsBase, "main", 1, nullptr)), nullptr, nullptr};
    s.screen = s.I->LockPubScreen(nullptr);
    s.vi = s.GT->GetVisualInfoA(s.screen, nullptr);
    std::printf("%ld one-row scrolls x %d runs, 20 rows shown\n", scrolls, runs);
    for (long entries : {100L, 10000L}) {
        std::vector<double> scroll, hand;
        for (int r = 0; r < runs; ++r) {
            double a = 0, b = 0;
            Measure(s, entries, scrolls, &a, &b);
            scroll.push_back(a);
            hand.push_back(b);
        }
        // Medians keep one disturbed run from shifting the result. A ratio that stays alike for
        // both lengths means the scroll's cost does not grow with the list.
        double a = Median(scroll), b = Median(hand);
        std::printf("%6ld entries: list view %8.2f us/scroll, by hand %8.2f us, ratio %.2f\n", entries, a, b, a / b);
    }
    // Teardown runs in reverse: the visual info before its screen's lock, and the interfaces
    // before their libraries.
    s.GT->FreeVisualInfo(s.vi);
    s.I->UnlockPubScreen(nullptr, s.screen);
    IExec->DropInterface(reinterpret_cast<Interface*>(s.GT));
    IExec->DropInterface(reinterpret_cast<Interface*>(s.I));
    IExec->DropInterface(reinterpret_cast<Interface*>(G));
    IExec->CloseLibrary(gadToolsBase);
    IExec->CloseLibrary(intuitionBase);
    IExec->CloseLibrary(gfxBase);
    return ShutdownPlatform() ? 0 : 1;
}
