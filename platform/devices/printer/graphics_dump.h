// PRD_DUMPRPORT's picture: the source rectangle of the rastport's bitmap,
// coloured by the colour map, scaled to the picture's size, shaded and
// dithered as the printer preferences say, and handed to the driver row
// by row. Memory stays bounded: a few rows of the picture are held at a
// time, and the driver's output goes to the port in bands.
#pragma once

#include <functional>
#include <string>

#include "devices/printer/printer_driver.h"
#include "platform/printer.h"

namespace printer {

// The tags of a PRD_DUMPRPORTTAGS request, NULL for a PRD_DUMPRPORT.
const TagItem* DumpTags(const IORequest* request);

// 0 when the driver can print the request's picture (with the tags of
// PRD_DUMPRPORTTAGS, or NULL), else its PDERR_ code.
BYTE CheckDump(const IODRPReq& request, const TagItem* tags, const PrinterDriver& driver);

// Passes a band of output to the port and empties it; 0, or the error
// that ends the picture.
typedef std::function<BYTE(std::string& band)> SendBand;

// Prints a checked request with the tags of PRD_DUMPRPORTTAGS (or NULL);
// 0 or the error of the band that failed.
BYTE DumpRastPort(const IODRPReq& request, const TagItem* tags, const Preferences& preferences, PrinterDriver& driver,
                  const SendBand& send);

}  // namespace printer
