// The display demo: the window of demo_window.h until it is closed (close
// gadget or Esc) or CTRL-C arrives.
#include "examples/display_demo/demo_window.h"
#include "platform/exec.h"
#include "platform/host.h"

namespace {

// Opens the two libraries, hands their interfaces to the window and sleeps until its port or
// CTRL-C signals. The return code is 0 after a normal end, 10 when the window did not open and 20
// when a library is missing.
LONG DemoMain() {
    Library* gfxBase = IExec->OpenLibrary("graphics.library", 0);
    Library* intuitionBase = IExec->OpenLibrary("intuition.library", 0);
    if (gfxBase == nullptr || intuitionBase == nullptr) return 20;
    auto* graphics = reinterpret_cast<GraphicsIFace*>(IExec->GetInterface(gfxBase, "main", 1, nullptr));
    auto* intuition = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(intuitionBase, "main", 1, nullptr));
    DemoWindow demo;
    LONG result = 0;
    if (demo.Open(intuition, graphics)) {
        ULONG windowSignal = 1UL << demo.window->UserPort->mp_SigBit;
        for (;;) {
            ULONG got = IExec->Wait(windowSignal | SIGBREAKF_CTRL_C);
            // CTRL-C is tested first and ends the loop without serving the messages still waiting.
            if ((got & SIGBREAKF_CTRL_C) || !demo.Handle()) break;
        }
        // Close calls through both interfaces' owner object, so it comes before they are dropped.
        demo.Close();
    } else {
        result = 10;
    }
    IExec->DropInterface(reinterpret_cast<Interface*>(intuition));
    IExec->DropInterface(reinterpret_cast<Interface*>(graphics));
    IExec->CloseLibrary(intuitionBase);
    IExec->CloseLibrary(gfxBase);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    return HostMain(argc, argv, "DisplayDemo", DemoMain);
}
