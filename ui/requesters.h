// The program's dialogues: information and error requesters, the yes/no
// question, the file requester, the input window for one value, progress
// in the status gauge, and the busy state that blocks the main window
// while one is up. They work whether or not the main window is open
// (the file requester and the input window need it: they are reached
// only from its menus).
#pragma once

#include "core/format_text.h"
#include "platform/modal_wait.h"
#include "platform/types.h"

// What the main task goes on serving while a requester is up: it waits
// for `signals` too and hands what came to `serve`, with the requester's
// name. 0 serves nothing more.
void ServeBehindRequesters(ULONG signals, ModalServe serve);
// For a requester of the program's own: the signals to wait for beside
// its window's, and what to do with them when they came.
ULONG BehindRequesterSignals();
void ServeBehindRequester(ULONG received, CONST_STRPTR name);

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
// The same for a format of the caller's.
LONG AskYesNoFormat(CONST_STRPTR format, const RawDoFmtArg* args);
template <typename... Args>
LONG AskYesNo(LONG id, Args... args) {
    const RawDoFmtArg slots[sizeof...(Args) + 1] = {FormatArg(args)..., 0};
    return AskYesNoArgs(id, slots);
}

// `text`, a colon and the text of the current DOS error (IoErr); shows
// nothing when there is no error.
void ShowError(CONST_STRPTR text);

// The file requester of the window (fileRequester), titled `title`, on
// `drawer` (NULL: the drawer the program started in the first time, the
// one shown last afterwards) with `file` proposed (NULL: none); several
// files may be chosen unless `saveMode`. 1 when the user chose, read from
// fileRequester; 0 otherwise, and a failure that is no cancel is told.
LONG RequestFile(CONST_STRPTR title, CONST_STRPTR drawer, CONST_STRPTR file, BOOL saveMode);
// Set once a request without a drawer was made; lasts for the run.
// file_requester.cpp, main task only.
extern BOOL firstFileRequest;

// A small window over the main window for one value: a text of at most
// `maxChars` characters in the buffer `value` (maxChars + 1 bytes), or,
// `numeric`, the LONG at `value`. 1 when the user confirmed a new value,
// which is then in `value`; 0 when cancelled, the text is unchanged
// (ignoring case) or the window cannot open. A `prompt` is one line above
// the field that says what it wants.
LONG RequestValue(CONST_STRPTR title, APTR value, LONG maxChars, BOOL numeric, CONST_STRPTR prompt = nullptr);

// Shows `format` with `name` and the percentage of `current` in `total`
// in the open window's status gauge, with the bar at current of total.
void ShowProgress(CONST_STRPTR format, CONST_STRPTR name, ULONG current, ULONG total);
