// The window's menu strip: built from the catalog, with the check marks
// of the settings and the printer commands of the configuration file.
#pragma once

#include "platform/types.h"

// Builds a new menu strip into menuStrip; FALSE when GadTools cannot
// create or lay it out, and the previous strip stays as it was.
BOOL BuildMenus();
