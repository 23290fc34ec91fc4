// The window description of a console name: "CON:x/y/w/h/title/options".
#pragma once

#include <string>

#include "platform/types.h"

namespace console {

// What the description asks for. A position or size left empty is -1 (the
// handler picks it). Options, in any case, each after a slash:
//   CLOSE        the window has a close gadget; it gives end of file
//   AUTO         the window opens at the first read or write, not at Open
//   WAIT         after the last handle is closed the window stays until
//                the user closes it
//   SCREEN name  the window opens on the public screen of that name
//                ("SCREENname" alike); the default is the default screen
// Note: other options of the platform's console (NOSIZE, NODRAG, BACKDROP,
// SIMPLE, INACTIVE, ...) are taken and ignored.
struct ConsoleDescription {
    LONG left = -1;
    LONG top = -1;
    LONG width = -1;
    LONG height = -1;
    std::string title;
    bool closeGadget = false;
    bool autoOpen = false;
    bool waitForClose = false;
    std::string screen;
};

// The description after "CON:" into `asked`. False when a position or size
// is no number (IoErr then is ERROR_BAD_STREAM_NAME for Open).
bool ParseConsoleDescription(const char* description, ConsoleDescription* asked);

}  // namespace console
