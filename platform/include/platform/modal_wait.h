// What a task's modal dialogs wait for beside their own input.
#pragma once

#include "platform/types.h"

// Note: a native machine has no such call; there a modal dialog stops
// its task's other work. While a modal dialog of the platform (a
// requester of EasyRequestArgs, a file requester of AslRequest) waits in
// the calling task, it waits for `signals` too, and when some of them
// arrive it calls `serve` with them and the dialog's name: its title,
// and for a requester ": " and the first line of its text. So a program
// can go on answering other tasks behind its own dialog. `serve` must
// not open a dialog itself. `signals` 0 ends it for the task.
typedef void (*ModalServe)(ULONG received, CONST_STRPTR dialog);
void SetModalWait(ULONG signals, ModalServe serve);
