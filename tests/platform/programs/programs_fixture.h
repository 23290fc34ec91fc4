// A machine with the headless Workbench screen, dos.library and
// workbench.library, for starting the machine's programs, finding their
// windows and printing through printer.device to see which port the
// printer preferences name.
#pragma once

#include <filesystem>
#include <string>

#include "graphics/gfx.h"
#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/workbench.h"
#include "prefs/printer_prefs.h"
#include "support/display_fixture.h"
#include "support/eventually.h"
#include "support/host_file.h"

// Prints `text` through printer.device, to the port its preferences name
// now; which one it went to: "parallel" or "serial" (unit 0 of each, whose
// output files in `root` are cleared first), or "nowhere".
inline std::string PrintedTo(const std::string& root) {
    std::filesystem::remove(root + "/Output/parallel0");
    std::filesystem::remove(root + "/Output/serial0");
    MsgPort* port = IExec->CreateMsgPort();
    auto* request = reinterpret_cast<IOStdReq*>(IExec->CreateIORequest(port, sizeof(IOStdReq)));
    std::string where = "nowhere";
    if (IExec->OpenDevice(PRINTERNAME, 0, reinterpret_cast<IORequest*>(request), 0) == 0) {
        request->io_Command = CMD_WRITE;
        request->io_Data = const_cast<char*>("x");
        request->io_Length = 1;
        IExec->DoIO(reinterpret_cast<IORequest*>(request));
        IExec->CloseDevice(reinterpret_cast<IORequest*>(request));
        if (HostFileContents(root + "/Output/serial0") == "x") where = "serial";
        if (HostFileContents(root + "/Output/parallel0") == "x") where = "parallel";
    }
    IExec->DeleteIORequest(reinterpret_cast<IORequest*>(request));
    IExec->DeleteMsgPort(port);
    return where;
}

class ProgramsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
        ASSERT_NE(OpenInterface("workbench.library", workbench_), nullptr);
    }

    // The window of that title on the Workbench screen, or nullptr.
    Window* WindowTitled(const char* title) {
        gfx::DisplayLock guard(gfx::DisplayMutex());
        for (Window* w = screen->FirstWindow; w != nullptr; w = w->NextWindow) {
            if (w->Title && std::string(w->Title) == title) return w;
        }
        return nullptr;
    }
    // The screen position of the middle of the gadget with `id` in `w`.
    bool GadgetCentre(Window* w, UWORD id, LONG& x, LONG& y) {
        gfx::DisplayLock guard(gfx::DisplayMutex());
        for (Gadget* g = w->FirstGadget; g != nullptr; g = g->NextGadget) {
            if (g->GadgetID != id || (g->GadgetType & GTYP_SYSGADGET)) continue;
            x = w->LeftEdge + g->LeftEdge + g->Width / 2;
            y = w->TopEdge + g->TopEdge + g->Height / 2;
            return true;
        }
        return false;
    }
    bool ClickGadget(Window* w, UWORD id) {
        LONG x = 0, y = 0;
        if (!GadgetCentre(w, id, x, y)) return false;
        host::InjectClick(x, y);
        host::WaitInputIdle();
        return true;
    }
    // Whether a task of that name runs.
    static bool Running(const char* name) {
        IExec->Forbid();
        bool found = IExec->FindTask(name) != nullptr;
        IExec->Permit();
        return found;
    }

    DOSIFace* dos_ = nullptr;
    WorkbenchIFace* workbench_ = nullptr;
};
