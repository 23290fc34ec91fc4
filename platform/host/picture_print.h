// Picture documents, printed by printer.device's driver with
// PRD_DUMPRPORT: a picture file as the machine prints one (datatypes.library
// loads it: JPEG, PNG and the other types it knows) across the paper in
// its own proportions, and PWG raster (pwg_raster.h) a page at a time at
// its own size.
#pragma once

#include <string>

#include "host/document_format.h"
#include "platform/printer.h"

namespace bridge {

// Prints the picture of `fd` (the caller's) through `request`, an opened
// request of printer.device of the size of union printerIO. 0 once
// printed, or the dump's io_Error; -1 with *why when the picture cannot be
// loaded.
BYTE PrintPictureDocument(int fd, union printerIO* request, std::string* why);

// Prints the PWG raster pages of `fd` among `pages` (all for empty ones)
// likewise; -1 with *why when a page cannot be read (the pages before it
// are printed).
BYTE PrintRasterDocument(int fd, const PageRanges& pages, union printerIO* request, std::string* why);

}  // namespace bridge
