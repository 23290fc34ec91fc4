// Routing an event through the brokers. Within a list (a broker's, or a
// filter's) the event visits the objects in order: a filter that matches
// passes it through its own list first; a sender sends a copy and lets it
// go on; a translator takes it away, which ends its way through every
// list and keeps it from the rest of the chain. An object that is off is
// passed by, with everything attached to it.
#include "commodities/input_routing.h"

#include "commodities/cx_messages.h"
#include "commodities/exchange.h"
#include "commodities/input_description.h"
#include "display/input_chain.h"

namespace cx {

namespace {

// Just ahead of where the platform has Intuition's own handler.
constexpr LONG kHandlerPriority = 51;

// True when the event was taken away.
bool Route(const std::vector<CxObj*>& list, const InputEvent& event) {
    for (const CxObj* object : list) {
        if (!object->active) continue;
        switch (object->type) {
            case CX_FILTER:
                if (object->hasExpression && MatchExpression(&event, &object->expression) &&
                    Route(object->children, event))
                    return true;
                break;
            case CX_SEND:
                SendEvent(object->port, object->id, event);
                break;
            case CX_TRANSLATE:
                return true;
            default:
                break;
        }
    }
    return false;
}

bool TakenByBrokers(const InputEvent& event) {
    for (const CxObj* broker : TheExchange().brokers) {
        if (broker->active && Route(broker->children, event)) return true;
    }
    return false;
}

InputEvent* HandleEvents(InputEvent* events, APTR) {
    Exchange& x = TheExchange();
    std::lock_guard<std::mutex> lock(x.mutex);
    InputEvent* kept = nullptr;
    InputEvent** tail = &kept;
    for (InputEvent* e = events; e != nullptr;) {
        InputEvent* next = e->ie_NextEvent;
        if (!TakenByBrokers(*e)) {
            *tail = e;
            tail = &e->ie_NextEvent;
        }
        e = next;
    }
    *tail = nullptr;
    return kept;
}

host::InputHandler handler{kHandlerPriority, HandleEvents, nullptr};

}  // namespace

void InstallInputHandler() {
    host::AddInputHandler(&handler);
}

void RemoveInputHandler() {
    host::RemoveInputHandler(&handler);
}

}  // namespace cx
