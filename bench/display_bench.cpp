// Redrawing a 1024×768 screen with an open window, then composing it and
// converting it through the palette as the backend presents it, against a
// plain memset and memcpy of the same frame.
//
//   bench_display [frames per run] [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "display/display.h"
#include "display/display_control.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/intuition.h"

namespace {

using bench::Clock;
using bench::Median;

double MillisPer(Clock::duration d, long n) {
    return std::chrono::duration<double, std::milli>(d).count() / n;
}

// Times the floor the display is held against: per frame one byte per pixel for the pens, then
// three bytes per pixel for the colours, filled and copied once. The buffers are allocated before
// the clock starts, so their cost stays out.
double Baseline(long frames) {
    std::vector<unsigned char> pens(1024 * 768), rgb(1024 * 768 * 3), shown(rgb.size());
    auto start = Clock::now();
    for (long i = 0; i < frames; ++i) {
        std::memset(pens.data(), static_cast<int>(i & 0xFF), pens.size());
        std::memset(rgb.data(), static_cast<int>(i & 0xFF), rgb.size());
        std::memcpy(shown.data(), rgb.data(), rgb.size());
    }
    // The volatile read uses the copied bytes, so the optimiser cannot treat the whole loop as
    // dead work and drop it.
    volatile unsigned char sink = shown[12345];
    (void)sink;
    return MillisPer(Clock::now() - start, frames);
}

// Milliseconds per frame of redraw and compose, or -1 when the window does not open or a composed
// frame has the wrong size. Opening and closing the window fall outside the timed span.
double Display(long frames, IntuitionIFace* I, GraphicsIFace* G) {
    Window* w = I->OpenWindowTags(WA_Left, 40, WA_Top, 30, WA_Width, 900, WA_Height, 700, WA_Title, "Bench", WA_Flags,
                                  WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET, TAG_DONE);
    if (w == nullptr) return -1;
    const char* line = "sw007Report            2    1.5M   20-Dec-26 01:02:03";
    auto start = Clock::now();
    for (long i = 0; i < frames; ++i) {
        RastPort* rp = w->RPort;
        // The background pen cycles through 0 to 3, so successive frames differ.
        G->SetAPen(rp, static_cast<ULONG>(i & 3));
        // RectFill includes both corners, hence the -1 on the right and bottom edges to stay off
        // the borders.
        G->RectFill(rp, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1, w->Height - w->BorderBottom - 1);
        G->SetAPen(rp, 1);
        G->SetDrMd(rp, JAM1);
        // Text draws from the baseline, so the first row starts TxBaseline below the top border
        // and its glyphs do not run into it.
        for (LONG y = w->BorderTop + rp->TxBaseline; y < w->Height - w->BorderBottom - 4; y += rp->TxHeight) {
            G->Move(rp, w->BorderLeft + 4, y);
            G->Text(rp, line, static_cast<ULONG>(std::strlen(line)));
        }
        UWORD width = 0, height = 0;
        std::vector<UBYTE> rgb = host::ComposeScreenRGB(nullptr, &width, &height);
        if (rgb.size() != 1024u * 768u * 3u) return -1;
    }
    double ms = MillisPer(Clock::now() - start, frames);
    I->CloseWindow(w);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = argc > 1 ? std::atol(argv[1]) : 60;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    host::DisplayConfig config;
    config.backend = "headless";
    // This size must agree with the buffers in Baseline and the byte count checked in Display
    // (1024 * 768 * 3 = 2359296).
    config.screenWidth = 1024;
    config.screenHeight = 768;
    host::SetDisplayConfig(config);
    PlatformConfig platform;
    platform.taskName = "bench";
    if (!BootPlatform(platform)) return 1;
    Library* gfxBase = IExec->OpenLibrary("graphics.library", 0);
    Library* intuitionBase = IExec->OpenLibrary("intuition.library", 0);
    auto* G = reinterpret_cast<GraphicsIFace*>(IExec->GetInterface(gfxBase, "main", 1, nullptr));
    auto* I = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(intuitionBase, "main", 1, nullptr));
    std::vector<double> base, display;
    // Both sides run once per round, so a drift in the host's load touches both.
    for (int r = 0; r < runs; ++r) {
        base.push_back(Baseline(frames));
        display.push_back(Display(frames, I, G));
    }
    // Needs at least one run; with an even number the upper middle value is taken, for 4 runs the
    // third smallest.
    double b = Median(base), d = Median(display);
    std::printf("frame 1024x768, %ld frames x %d runs\n", frames, runs);
    std::printf("baseline memset+memcpy: %8.3f ms/frame  %8.1f fps\n", b, 1000.0 / b);
    std::printf("redraw+compose+palette: %8.3f ms/frame  %8.1f fps\n", d, 1000.0 / d);
    std::printf("ratio: %.1fx the baseline\n", d / b);
    // Interfaces go before the libraries they came from, and both before the platform shuts down,
    // whose result becomes the exit code.
    IExec->DropInterface(reinterpret_cast<Interface*>(I));
    IExec->DropInterface(reinterpret_cast<Interface*>(G));
    IExec->CloseLibrary(intuitionBase);
    IExec->CloseLibrary(gfxBase);
    return ShutdownPlatform() ? 0 : 1;
}
