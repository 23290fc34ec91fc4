// The information and error requesters, the yes/no question and the busy
// state; see requesters.h.
//
// Design notes. The busy state counts: busyCount 0 is idle, above 0 busy.
// BusyOn moves 0 -> 1 and then, when the window is open, puts up the
// empty busyRequester, which blocks the window's gadgets, keys and mouse
// buttons, and the busy pointer; BusyOff moves 1 -> 0 and takes both
// down again, but only on the window it blocked: a window that closed
// meanwhile took its requester with it, and one that opened meanwhile
// was never blocked.
#include "ui/requesters.h"

#include <cstring>
#include <initializer_list>

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/datatypes.h"
#include "platform/intuition.h"
#include "ui/main_window.h"

namespace {

constexpr LONG kFirstDatatypesError = 2000;
constexpr size_t kErrorTextSize = 210;

// What the main task serves behind its requesters; set by
// ServeBehindRequesters, main task only.
ULONG behindSignals = 0;
ModalServe behindServe = nullptr;

UBYTE busyCount = 0;              // the nesting of BusyOn; main task only
Window* blockedWindow = nullptr;  // the window busyRequester blocks, or none

LONG Request(CONST_STRPTR format, CONST_STRPTR buttons, const RawDoFmtArg* args) {
    EasyStruct easy = {sizeof(EasyStruct), 0, GetString(MSG_PROGRAM_NAME), format, buttons, nullptr, nullptr};
    BusyOn(FALSE);
    // Without the window the requester opens on the default public screen.
    LONG result = IIntuition->EasyRequestArgs(mainWindow, &easy, nullptr, const_cast<RawDoFmtArg*>(args));
    BusyOff();
    return result;
}

}  // namespace

void BusyOn(BOOL delayed) {
    if (++busyCount != 1 || !mainWindow) return;
    if (!IIntuition->Request(&busyRequester, mainWindow)) return;
    blockedWindow = mainWindow;
    IIntuition->SetWindowPointer(mainWindow, WA_BusyPointer, TRUE, WA_PointerDelay, delayed, TAG_DONE);
}

void BusyOff() {
    if (busyCount == 0 || --busyCount != 0) return;
    if (blockedWindow && blockedWindow == mainWindow) {
        IIntuition->SetWindowPointer(mainWindow, TAG_DONE);
        IIntuition->EndRequest(&busyRequester, mainWindow);
    }
    blockedWindow = nullptr;
}

void BusyOnWithTitle(CONST_STRPTR title) {
    BusyOn(TRUE);
    if (mainWindow) IIntuition->SetWindowTitles(mainWindow, title, reinterpret_cast<CONST_STRPTR>(-1));
}

void BusyOffWithTitle() {
    if (mainWindow) ShowWindowTitle();
    BusyOff();
}

void ShowMessageArgs(CONST_STRPTR format, const RawDoFmtArg* args) {
    Request(format, GetString(MSG_CONTINUE), args);
}

void ShowMessageId(LONG id) {
    const RawDoFmtArg text[] = {FormatArg(GetString(id))};
    ShowMessageArgs("%s", text);
}

LONG AskYesNoArgs(LONG id, const RawDoFmtArg* args) {
    return AskYesNoFormat(GetString(id), args);
}

LONG AskYesNoFormat(CONST_STRPTR format, const RawDoFmtArg* args) {
    return static_cast<WORD>(Request(format, yesNoText, args));
}

void ShowError(CONST_STRPTR text) {
    LONG code = IDOS->IoErr();
    if (code == 0) return;
    char composed[kErrorTextSize];
    if (code >= kFirstDatatypesError) {
        composed[0] = '\0';
        for (CONST_STRPTR part : {text, static_cast<CONST_STRPTR>(": "), IDataTypes->GetDTString(code)}) {
            size_t used = std::strlen(composed);
            std::strncat(composed, part, sizeof(composed) - used - 1);
        }
    } else {
        IDOS->Fault(code, text, composed, sizeof(composed));
    }
    const RawDoFmtArg args[] = {FormatArg(static_cast<CONST_STRPTR>(composed))};
    ShowMessageArgs("%s", args);
}

void ServeBehindRequesters(ULONG signals, ModalServe serve) {
    behindSignals = signals;
    behindServe = serve;
    SetModalWait(signals, serve);
}

ULONG BehindRequesterSignals() {
    return behindSignals;
}

void ServeBehindRequester(ULONG received, CONST_STRPTR name) {
    if (received & behindSignals) behindServe(received & behindSignals, name);
}
