// The commodity: the program's broker in the exchange and its hot key.
//
// Design notes. The broker is Absent (no port, no broker) until
// SetupCommodity makes it Active; from there the exchange's Disable and
// Enable move it Inactive and back (HandleCommodity), and RemoveCommodity
// takes any state back to Absent. While it is inactive the hot key
// passes on like any other key and captureDisabled is 1, so new opens of
// an intercepted device reach the device itself. The hot key is a filter
// of the CX_POPKEY text with a sender to commodityPort (id 1) and a
// translator that takes the key away from the rest of the input chain.
#pragma once

#include "platform/exec.h"

// The port and its signal are set up and taken down by commodity.cpp;
// main task only.
extern const char brokerName[];        // "Spoolsteward", unique in the exchange
extern struct MsgPort* commodityPort;  // the broker's port, or NULL
extern ULONG brokerSignal;             // commodityPort's signal mask; 0 while Absent

// What SetupCommodity came to; every result but COMMODITY_READY leaves
// the commodity Absent and ends the start.
enum CommoditySetup {
    COMMODITY_READY,
    COMMODITY_NO_MEMORY,  // no port for the broker
    COMMODITY_RUNNING,    // a broker of the name exists: the program runs, and was told to show itself
    COMMODITY_REFUSED,    // no broker, or a hot key that does not parse or attach
};

// Makes the broker with its hot key and switches it on.
enum CommoditySetup SetupCommodity();

// What the commodity asks of the program after HandleCommodity.
enum CommodityRequest {
    COMMODITY_NOTHING,
    COMMODITY_QUIT,  // the exchange's Kill: the orderly quit
};

// Serves every message at commodityPort: the hot key, Show (and a second
// start) open the window or bring it to the front, Hide closes it, Disable
// and Enable switch the broker and the capture.
enum CommodityRequest HandleCommodity();

// Deletes the broker with its hot key and the port. Safe when Absent.
void RemoveCommodity();
