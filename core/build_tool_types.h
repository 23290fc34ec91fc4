// The settings in the form of the program's icon: one tool type per option
// of the template, which the argument reader reads back at the next
// Workbench start.
#pragma once

#include "platform/exec.h"

// Room for the new array's tool types (its terminating NULL not counted).
#define MAX_SAVED_TOOL_TYPES 100

// The new tool type array: "DONOTWAIT", the STARTPRI and TOOLPRI tool
// types of `oldToolTypes` (NULL-terminated, or NULL) in their order, then
// one tool type per item of `argTemplate` from its slot in `slots`, and
// NULL. Everything lives in a new pool, returned in `*pool` for the
// caller to delete; NULL (no pool) when memory runs out.
STRPTR* BuildToolTypes(CONST_STRPTR argTemplate, const intptr_t* slots, CONST_STRPTR const* oldToolTypes, APTR* pool);
