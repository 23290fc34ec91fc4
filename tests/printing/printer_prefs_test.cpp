// PrinterPrefs: the PP program started through a Workbench that opens
// objects, or by the shell for an older one, and nothing for a PP that
// names nothing.
#include <filesystem>
#include <string>

#include "printing/program_actions.h"
#include "programs/printer_prefs_editor.h"
#include "support/operations_fixture.h"

namespace {

// Runs StartPrinterPrefs under a Workbench version the tests choose and looks for the effect from
// outside: a window, a file on the host, or a requester. The version is written into the library
// base itself, which everything in the process shares. SetUp therefore keeps the real one, and
// TearDown puts it back before the base fixture goes.
class PrinterPrefsTest : public OperationsTest {
protected:
    void SetUp() override {
        OperationsTest::SetUp();
        if (HasFatalFailure()) return;
        version_ = IWorkbench->Data.LibBase->lib_Version;
    }
    void TearDown() override {
        IWorkbench->Data.LibBase->lib_Version = version_;
        OperationsTest::TearDown();
    }
    static void ReportVersion(UWORD version) { IWorkbench->Data.LibBase->lib_Version = version; }
    UWORD version_ = 0;
};

TEST_F(PrinterPrefsTest, ANewerWorkbenchOpensTheEditorAsFromItsIcon) {
    ReportVersion(45);
    settings[OPT_PRINTERPREFS] = reinterpret_cast<intptr_t>("SYS:Prefs/Printer");
    StartPrinterPrefs();
    Window* editor = nullptr;
    ASSERT_TRUE(Eventually([&] { return (editor = WindowTitled(programs::kPrinterPrefsTitle)) != nullptr; }));
    // The user cancels it.
    Gadget* cancel = nullptr;
    {
        // The display lock keeps the gadget list still while it is walked.
        gfx::DisplayLock lock(gfx::DisplayMutex());
        for (Gadget* g = editor->FirstGadget; g; g = g->NextGadget) {
            if (g->GadgetID == programs::PRINTERPREFS_CANCEL && !(g->GadgetType & GTYP_SYSGADGET)) cancel = g;
        }
    }
    ASSERT_NE(cancel, nullptr);
    // Gadget edges count from the window's corner, so both are added, and half the size hits the
    // middle: window 50, gadget 20, width 60 gives 100.
    host::InjectClick(editor->LeftEdge + cancel->LeftEdge + cancel->Width / 2,
                      editor->TopEdge + cancel->TopEdge + cancel->Height / 2);
    EXPECT_TRUE(Eventually([] {
        // Task switching is off just for the lookup; the pointer is compared, not kept, as the
        // task may end after Permit.
        IExec->Forbid();
        bool running = IExec->FindTask("Printer") != nullptr;
        IExec->Permit();
        return !running;
    }));
}

TEST_F(PrinterPrefsTest, AnOlderWorkbenchHasTheShellStartIt) {
    ReportVersion(44);
    std::string started = root_ + "/started";
    std::string command = "echo started > '" + started + "'";
    // The setting holds a bare pointer, so command has to outlive the wait below.
    settings[OPT_PRINTERPREFS] = reinterpret_cast<intptr_t>(command.c_str());
    StartPrinterPrefs();
    EXPECT_TRUE(Eventually([&] { return HostFileContents(started) == "started\n"; }));
}

TEST_F(PrinterPrefsTest, APrinterPrefsNamingNothingShowsNothing) {
    ReportVersion(44);
    settings[OPT_PRINTERPREFS] = reinterpret_cast<intptr_t>("");
    RequesterAnswers answers({0});
    StartPrinterPrefs();
    settings[OPT_PRINTERPREFS] = 0;
    StartPrinterPrefs();
    EXPECT_TRUE(answers.Texts().empty());
}

}  // namespace
