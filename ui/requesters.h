// The program's dialogues: information and error requesters and the
// yes/no question, and the busy state that blocks the main window while
// one is up. They work whether or not the main window is open.
#pragma once

#include "core/format_text.h"
#include "platform/types.h"

// Busy state, nestable. `delayed`: show the busy pointer only when the
// state lasts more than a moment.
void BusyOn(BOOL delayed);
void BusyOff();
// The busy state with `title` on the open window for its duration.
void BusyOnWithTitle(CONST_STRPTR title);
void BusyOffWithTitle();

// Information requester with title "Spoolsteward" and a "Continue" button;
// `format` is formatted with the arguments.
void ShowMessageArgs(CONST_STRPTR format, const RawDoFmtArg* args);
template <typename... Args>
void ShowMessage(CONST_STRPTR format, Args... args) {
    const RawDoFmtArg slots[sizeof...(Args) + 1] = {FormatArg(args)..., 0};
    ShowMessageArgs(format, slots);
}
// The catalog text of `id`, shown as it stands.
void ShowMessageId(LONG id);

// The catalog text of `id` formatted with the arguments, with the locale's
// yes and no buttons; 1 for yes, 0 for no.
LONG AskYesNoArgs(LONG id, const RawDoFmtArg* args);
template <typename... Args>
LONG AskYesNo(LONG id, Args... args) {
    const RawDoFmtArg slots[sizeof...(Args) + 1] = {FormatArg(args)..., 0};
    return AskYesNoArgs(id, slots);
}

// `text`, a colon and the text of the current DOS error (IoErr); shows
// nothing when there is no error.
void ShowError(CONST_STRPTR text);
