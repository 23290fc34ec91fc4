// The directory that was current when the program started. Start-up makes
// the spool drawer current and keeps the one it replaced here, so that the
// end can put it back and the window's first file requester can open there.
#pragma once

#include "platform/dos.h"

// start_dir.cpp, main task only.
extern BPTR previousDir;  // the current directory the spool drawer replaced; -1 for none
