// PrinterPrefs: the program named by PP (PRINTERPREFS) started for the
// user. A Workbench that can open objects starts it as from its icon;
// an older one gets it started by the shell, asynchronously, with "NIL:"
// as its input, which the started program owns from then on.
#include "core/libraries.h"
#include "core/settings.h"
#include "platform/dos.h"
#include "platform/workbench.h"
#include "printing/job_actions.h"

namespace {

constexpr UWORD kFirstOpeningWorkbench = 45;
constexpr LONG kStackSize = 8192;

}  // namespace

void StartPrinterPrefs() {
    CONST_STRPTR program = SettingText(OPT_PRINTERPREFS);
    if (!program || !program[0]) return;
    if (IWorkbench->Data.LibBase->lib_Version >= kFirstOpeningWorkbench) {
        IWorkbench->OpenWorkbenchObjectA(program, nullptr);
        return;
    }
    BPTR input = IDOS->Open("NIL:", MODE_NEWFILE);
    if (!input) return;
    TagItem tags[] = {{SYS_Input, static_cast<uintptr_t>(input)},
                      {SYS_Output, 0},
                      {SYS_Asynch, TRUE},
                      {NP_StackSize, kStackSize},
                      {TAG_DONE, 0}};
    if (IDOS->SystemTagList(program, tags) == -1) IDOS->Close(input);
}
