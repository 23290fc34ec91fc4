// SYS:Tools/Commodities/Exchange, the commodities exchange: a GadTools
// window on the Workbench screen that lists the brokers, shows the
// selected one's title and description, and sends it Show, Hide, Active
// or Inactive, and Remove.
#pragma once

#include "platform/types.h"

namespace programs {

// The window's title, as tests and pictures find it, and its gadgets' IDs.
extern const char* const kExchangeTitle;
// From 1: the window's own gadgets carry 0.
enum ExchangeGadget { EXCHANGE_LIST = 1, EXCHANGE_SHOW, EXCHANGE_HIDE, EXCHANGE_ACTIVE, EXCHANGE_REMOVE };

// The program's entry, from a shell or from its icon. It is a broker
// itself ("Exchange"), so that it hears of every change to the list and
// can be ended (or brought to the front) like any commodity; CTRL-C and
// the close gadget end it too. Returns 0, or RETURN_FAIL when its window
// cannot open.
LONG ExchangeMain();

}  // namespace programs
