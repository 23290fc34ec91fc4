// The dialogues and the busy state; see requesters.h.
#include "ui/requesters.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "platform/intuition.h"
#include "ui/main_window.h"

namespace {

UBYTE busyCount = 0;

LONG Request(CONST_STRPTR format, CONST_STRPTR buttons, const RawDoFmtArg* args) {
    EasyStruct easy = {sizeof(EasyStruct), 0, GetString(MSG_PROGRAM_NAME), format, buttons, nullptr, nullptr};
    BusyOn(FALSE);
    // The main window comes with the window's part of the program; until
    // then requesters open on the default public screen.
    LONG result = IIntuition->EasyRequestArgs(nullptr, &easy, nullptr, const_cast<RawDoFmtArg*>(args));
    BusyOff();
    return result;
}

}  // namespace

// The window's part of the busy state (its blocking requester and the
// busy pointer) comes with the main window.
void BusyOn(BOOL) {
    busyCount++;
}
void BusyOff() {
    if (busyCount > 0) busyCount--;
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
    return static_cast<WORD>(Request(GetString(id), yesNoText, args));
}

// Datatypes errors (codes of 2000 and above) get their own texts once
// datatypes printing is built; until then Fault names them by number.
void ShowError(CONST_STRPTR text) {
    LONG code = IDOS->IoErr();
    if (code == 0) return;
    char composed[210];
    IDOS->Fault(code, text, composed, sizeof(composed));
    const RawDoFmtArg args[] = {FormatArg(static_cast<CONST_STRPTR>(composed))};
    ShowMessageArgs("%s", args);
}
