// The input handler chain, ordered by priority.
#include "display/input_chain.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace host {

namespace {

std::mutex chainMutex;
std::vector<InputHandler*> chain;

}  // namespace

void AddInputHandler(InputHandler* handler) {
    std::lock_guard<std::mutex> lock(chainMutex);
    // The new handler goes before the first one of lower priority, so equals keep the order they
    // were added in: 5 added to 10, 5, 0 lands between 5 and 0.
    auto at =
        std::find_if(chain.begin(), chain.end(), [&](InputHandler* h) { return h->priority < handler->priority; });
    chain.insert(at, handler);
}

void RemoveInputHandler(InputHandler* handler) {
    std::lock_guard<std::mutex> lock(chainMutex);
    std::erase(chain, handler);
}

void RunInputChain(InputEvent* event, void (*deliver)(InputEvent*)) {
    std::vector<InputHandler*> handlers;
    {
        std::lock_guard<std::mutex> lock(chainMutex);
        // Handlers run from a copy, without the lock: one that adds or removes a handler would
        // otherwise deadlock. Such a change counts from the next event.
        handlers = chain;
    }
    event->ie_NextEvent = nullptr;
    InputEvent* events = event;
    for (InputHandler* h : handlers) {
        if (events == nullptr) break;
        events = h->function(events, h->data);
    }
    for (InputEvent* e = events; e != nullptr;) {
        // Read before the call, as `deliver` may change the event's link.
        InputEvent* next = e->ie_NextEvent;
        deliver(e);
        e = next;
    }
}

}  // namespace host
