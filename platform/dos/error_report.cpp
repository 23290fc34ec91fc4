// ErrorReport: the system's Retry/Cancel requester for a failed transfer.
//
// dos.library opens intuition.library when it has a requester to show and
// closes it again, as the platform does: the requester is intuition's own
// EasyRequestArgs, reached through its interface like any program reaches
// it, so the DOS layer includes nothing of intuition's insides and a
// SetMethod on EasyRequestArgs sees these requesters too. On the headless
// display the requester is listed and answered like every other one.
#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "platform/intuition.h"

namespace dos {

namespace {

// The answer of EasyRequestArgs for the leftmost of "Retry|Cancel".
constexpr LONG retryAnswer = 1;

// "NAME: text" for the object the report is about, or the text alone.
void ReportText(DOSIFace* self, LONG code, LONG type, intptr_t arg1, char* text, LONG length) {
    char path[256] = "";
    if (type == REPORT_STREAM && arg1) {
        calls::NameFromFH(self, static_cast<BPTR>(arg1), path, sizeof path);
    } else if (type == REPORT_LOCK && arg1) {
        calls::NameFromLock(self, static_cast<BPTR>(arg1), path, sizeof path);
    }
    FormatFault(code, calls::FilePart(self, path), text, length);
}

// The requester's answer; Cancel when none can be shown.
bool AskRetry(Window* window, const char* text) {
    Library* base = IExec->OpenLibrary("intuition.library", 0);
    if (!base) return false;
    auto* intuition = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    LONG answer = 0;
    if (intuition) {
        EasyStruct request{sizeof(EasyStruct), 0, "System Request", "%s", "Retry|Cancel", nullptr, nullptr};
        RawDoFmtArg args[] = {reinterpret_cast<RawDoFmtArg>(text)};
        answer = intuition->EasyRequestArgs(window, &request, nullptr, args);
        IExec->DropInterface(reinterpret_cast<Interface*>(intuition));
    }
    IExec->CloseLibrary(base);
    return answer == retryAnswer;
}

}  // namespace

}  // namespace dos

namespace dos::calls {

LONG ErrorReport(DOSIFace* self, LONG code, LONG type, intptr_t arg1, MsgPort*) {
    char text[256];
    ReportText(self, code, type, arg1, text, sizeof text);
    // A process whose window pointer is -1 wants no requesters; another
    // window pointer names the window to show them over.
    Process* process = CurrentProcess();
    APTR window = process ? process->pr_WindowPtr : nullptr;
    bool retry = window != reinterpret_cast<APTR>(-1) && AskRetry(static_cast<Window*>(window), text);
    SetIoErrCode(code);
    return retry ? DOSFALSE : DOSTRUE;
}

}  // namespace dos::calls
