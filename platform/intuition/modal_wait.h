// The platform's side of SetModalWait (platform/modal_wait.h), for the
// modal dialogs of every library.
#pragma once

#include <string>

#include "platform/modal_wait.h"

namespace intui {

// The calling task's extra signals, 0 when it set none.
ULONG ModalWaitSignals();
// Hands what of the calling task's extra signals is in `received` to its
// hook, naming `dialog`.
void ServeModalWait(ULONG received, const std::string& dialog);

}  // namespace intui
