// The directory the program started in; see start_dir.h.
#include "core/start_dir.h"

BPTR previousDir = -1;
