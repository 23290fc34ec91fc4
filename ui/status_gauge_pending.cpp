// Placeholder until the window's gauge is built: the window never opens
// yet, so there is nothing to draw into. The gauge's own source replaces
// this file.
#include "ui/status_gauge.h"

void SetStatusGauge(ULONG, ULONG, CONST_STRPTR) {}
