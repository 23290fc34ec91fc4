// The window's status gauge: a level of a maximum and a text.
#pragma once

#include "platform/types.h"

// Draws the gauge of the open window.
void SetStatusGauge(ULONG level, ULONG maximum, CONST_STRPTR text);
