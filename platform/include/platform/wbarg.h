// A Workbench argument: a drawer lock and a name in it. The file requester
// gives its chosen files this way, and Workbench its dropped icons.
#pragma once

#include "platform/types.h"

struct WBArg {
    BPTR wa_Lock;    // the drawer, shared by the arguments of one list
    STRPTR wa_Name;  // the name in it; empty for the drawer itself
};
