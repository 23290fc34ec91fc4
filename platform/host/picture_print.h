// A picture document printed as the machine prints a picture file:
// datatypes.library loads it (JPEG, PNG and the other types it knows) and
// printer.device's driver prints its bitmap with PRD_DUMPRPORT across the
// paper, in its own proportions.
#pragma once

#include <string>

#include "platform/printer.h"

namespace bridge {

// Prints the picture of `fd` (the caller's) through `request`, an opened
// request of printer.device of the size of union printerIO. 0 once
// printed, or the dump's io_Error; -1 with *why when the picture cannot be
// loaded.
BYTE PrintPictureDocument(int fd, union printerIO* request, std::string* why);

}  // namespace bridge
