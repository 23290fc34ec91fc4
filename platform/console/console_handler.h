// Console windows: "CON:x/y/w/h/title/options" opened by DOS. Each
// console is a handler task of its own that owns an Intuition window on a
// public screen, shows what is written to it and gathers typed lines for
// its readers.
//
// Packets at the handler's port (the handle's fh_Type), each replied:
//   ACTION_WRITE  Arg2 data, Arg3 length: shown at once; Res1 the length
//   ACTION_READ   Arg2 buffer, Arg3 length: replied when a line is typed
//                 (Res1 its bytes, at most one line) or at end of file
//                 (Res1 0: Ctrl-\, the close gadget, the console's end)
//   ACTION_END    the handle is closed; the window closes, with WAIT once
//                 the user has closed it
// Res1 -1 with Res2 ERROR_NO_FREE_STORE when an AUTO window cannot open.
// Keys: Return hands the line on, Backspace takes a character back,
// Ctrl-C (to Ctrl-F) sends that break signal to the task waiting for a
// line, or to the task that opened the console when none waits.
#pragma once

#include "platform/exec.h"

namespace console {

// Starts the console for the description after "CON:" and waits until its
// window is open (with AUTO: until the task runs). Its port, or NULL with
// the DOS error in *error: ERROR_BAD_STREAM_NAME for a description that
// does not read,
// ERROR_OBJECT_NOT_FOUND for a public screen that is not there,
// ERROR_NO_FREE_STORE when the window does not open.
MsgPort* OpenConsole(const char* description, LONG* error);

// Ends every console (windows close, waiting readers get end of file);
// called before the display goes down.
void StopConsoles();

}  // namespace console
