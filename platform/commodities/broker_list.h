// What the exchange program and the host see of the brokers, and how they
// send one a command.
#pragma once

#include "platform/commodities.h"

namespace cx {

LONG CopyBrokers(List* list);
void FreeBrokers(List* list);
LONG CommandBroker(CONST_STRPTR name, LONG command);

}  // namespace cx
