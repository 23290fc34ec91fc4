// Hooks: a function with its data that a library calls back, as in a
// backfill hook or a custom gadget. The function receives the hook itself,
// the object the call concerns and a message.
#pragma once

#include "platform/exec.h"

struct Hook;
typedef ULONG (*HOOKFUNC)(struct Hook* hook, APTR object, APTR message);

struct Hook {
    struct MinNode h_MinNode;
    HOOKFUNC h_Entry;
    HOOKFUNC h_SubEntry;
    APTR h_Data;
};

// Calls the hook's function; 0 for a missing hook.
static inline ULONG CallHookFunction(struct Hook* hook, APTR object, APTR message) {
    return (hook != nullptr && hook->h_Entry != nullptr) ? hook->h_Entry(hook, object, message) : 0;
}
