// Hooks: a function with its data that a library calls back, as in a
// backfill hook or a custom gadget. The function receives the hook itself,
// the object the call concerns and a message.
//
// Note: the platform's hook functions return a 32-bit value; here they
// return a pointer-sized one, so that a BOOPSI dispatcher can return the
// object it made.
#pragma once

#include "platform/exec.h"

struct Hook;
typedef uintptr_t (*HOOKFUNC)(struct Hook* hook, APTR object, APTR message);

struct Hook {
    struct MinNode h_MinNode;
    HOOKFUNC h_Entry;
    HOOKFUNC h_SubEntry;
    APTR h_Data;
};

// Calls the hook's function; 0 for a missing hook.
static inline uintptr_t CallHookFunction(struct Hook* hook, APTR object, APTR message) {
    return (hook != nullptr && hook->h_Entry != nullptr) ? hook->h_Entry(hook, object, message) : 0;
}
