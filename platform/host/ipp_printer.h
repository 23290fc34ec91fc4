// The IPP printer's own attributes (Get-Printer-Attributes): the IPP
// Everywhere description of a printer that takes the languages of the
// printer type in the printer preferences, with the media of their paper
// size, and the queue's state as the program lists it.
#pragma once

#include <cups/ipp.h>

#include <string>

#include "platform/preferences.h"

namespace ipp {

struct PrinterFacts {
    int port = 0;
    Preferences preferences{};
    int queuedJobs = 0;
    bool printing = false;
};

// The printer's URI, ipp://127.0.0.1:PORT/ipp/print.
std::string PrinterUri(int port);

// printer-uuid, "urn:uuid:...": the same for this root and port.
std::string PrinterUuid(int port);

// printer-make-and-model: "Spoolsteward (PostScript)".
std::string PrinterModel(UBYTE printerType);

// Every attribute of the printer, in the printer group; the caller frees
// it with ippDelete.
ipp_t* PrinterAttributes(const PrinterFacts& facts);

// The media keyword of a paper size (PAPER_ of the preferences).
const char* MediaOfPaper(UBYTE paperSize);

// Whether `media` is one the printer has (media-supported).
bool MediaSupported(const char* media);

}  // namespace ipp
