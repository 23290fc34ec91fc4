// Libraries of the machine whose calls come later: they can be opened and
// give their "main" interface, so a program that opens every library it
// will use starts, but offer no calls yet and say so by their version, 0.
#pragma once

#include "platform/exec.h"

namespace host {

Library* CreateWorkbenchLibrary();
Library* CreateCommoditiesLibrary();
void DestroyEmptyLibrary(Library* library);

}  // namespace host
