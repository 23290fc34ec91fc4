// Brokers and the objects below them: making, attaching, switching on and
// off, deleting. Each takes the exchange's mutex (exchange.h).
#pragma once

#include "platform/commodities.h"

namespace cx {

CxObj* MakeBroker(const NewBroker* newBroker, LONG* error);
CxObj* MakeObject(ULONG type, intptr_t arg1, intptr_t arg2);
void Attach(CxObj* head, CxObj* object);
LONG ObjectError(const CxObj* object);
void ClearObjectError(CxObj* object);
LONG Activate(CxObj* object, LONG on);
ULONG ObjectType(const CxObj* object);
void DeleteObject(CxObj* object);
void DeleteObjectAll(CxObj* object);

}  // namespace cx
