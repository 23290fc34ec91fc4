// The window's status gauge: a custom gadget made from a plain GadTools
// gadget, whose hook draws a bar filled to `current` of `total` with a
// centred text on it. The data lasts for the program's run; a newly
// opened window shows the last values until the print engine updates
// them.
#pragma once

#include "platform/hooks.h"
#include "platform/intuition.h"

#define GAUGE_Total (TAG_USER + 1)
#define GAUGE_Current (TAG_USER + 2)
#define GAUGE_Text (TAG_USER + 3)

#define GAUGE_TEXT_SIZE 82

struct GaugeData {
    ULONG current;  // level reached, in any unit
    ULONG total;    // level of a full bar; 0 draws no bar
    UWORD textLength;
    char text[GAUGE_TEXT_SIZE];
};

// Written by the hook's OM_SET (the print engine's UpdateStatus through
// SetGadgetAttrs) in the main task; read without a lock by the hook
// wherever Intuition draws the gauge.
extern struct GaugeData gaugeData;
// Never changed after it is defined.
extern struct Hook GaugeHook;

// Turns the plain gadget `gadget` into the gauge.
void MakeStatusGauge(struct Gadget* gadget);

// Sets the gauge of the open window and draws it.
void SetStatusGauge(ULONG level, ULONG maximum, CONST_STRPTR text);
