// The input handler chain: every input event passes the handlers in order
// of priority, highest first, before it reaches Intuition. A handler may
// change the events, swallow them (return the rest of the list) or add
// some; commodity filters hook in here.
#pragma once

#include "platform/inputevent.h"

namespace host {

struct InputHandler {
    LONG priority;
    // Gets the events (a list through ie_NextEvent) and returns what goes on.
    InputEvent* (*function)(InputEvent* events, APTR data);
    APTR data;
};

void AddInputHandler(InputHandler* handler);
void RemoveInputHandler(InputHandler* handler);

// Runs the chain on one event; the events that pass it are handed to
// `deliver` one by one. Called by the input task.
void RunInputChain(InputEvent* event, void (*deliver)(InputEvent*));

}  // namespace host
