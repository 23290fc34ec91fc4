// Driving the display from the host side: tests and the host bridge
// (spoolctl) inject input, take pictures of screens and answer open
// requesters through these calls.
//
// spoolctl's commands map onto them: "screenshot FILE" is
// SaveScreenPicture, "requester" lists ListRequesters(), "requester
// answer N" is AnswerRequester on the newest requester, and key, click
// and drag commands build events with RawKeyByName, InjectClick and
// InjectDrag.
#pragma once

#include <string>
#include <vector>

#include "platform/inputevent.h"
#include "platform/intuition.h"

namespace host {

// Queues an event for the input task; a zero time stamp becomes now.
void QueueInputEvent(const InputEvent& event);
// Returns once the input task has served everything queued (or waits for a
// program's reply to IDCMP_SIZEVERIFY).
void WaitInputIdle();

// Keys: a raw code with qualifiers; release adds IECODE_UP_PREFIX.
void InjectKey(UWORD rawCode, UWORD qualifier, bool release);
// Press and release of a key.
void InjectKeyStroke(UWORD rawCode, UWORD qualifier);
// A key name ("Return", "Esc", "Help", "Up", "a", "F1", ...) or a raw code
// written as 0xNN; -1 when unknown.
LONG RawKeyByName(const std::string& name);
// Every name RawKeyByName takes, in one line: the named keys, then the
// ranges of letters, digits, function keys and raw codes.
std::string KeyNames();

// The pointer, in coordinates of the front screen.
void InjectMove(LONG x, LONG y, UWORD qualifier = 0);
void InjectButton(LONG x, LONG y, UWORD code, UWORD qualifier = 0);
void InjectClick(LONG x, LONG y, UWORD qualifier = 0);
void InjectDrag(LONG x0, LONG y0, LONG x1, LONG y1, UWORD qualifier = 0);

// The screen's picture, 8-bit pens, width × height (NULL: the front screen).
std::vector<UBYTE> ComposeScreenPens(Screen* screen, UWORD* width, UWORD* height);
// The same as RGB triplets through the screen's palette.
std::vector<UBYTE> ComposeScreenRGB(Screen* screen, UWORD* width, UWORD* height);
// Writes the picture as a PNG file; false when that fails.
bool SaveScreenPicture(const char* path, Screen* screen = nullptr);

// Whether the window shows the busy pointer now (after its delay).
bool BusyPointerShown(Window* window);

// Tell the backend that screens changed.
void NotifyDisplayChanged();

}  // namespace host
