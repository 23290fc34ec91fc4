// A print job's document made ready for the printer in the printer
// preferences, before it goes to printer.device: typed by its first bytes
// (document_format.h), or by the format its client declared (IPP), and
// passed, converted or refused by the plan for the printer's type. UTF-8
// text is converted as it is sent, so a document
// that arrives through a pipe prints as it arrives; ghostscript writes a
// file of its own in the private root (port_job_file.h), which takes the
// document's place.
#pragma once

#include <optional>
#include <string>

#include "host/document_format.h"

namespace bridge {

struct ReadyDocument {
    int fd = -1;           // the data to send; the caller's to close
    std::string head;      // the data's first bytes, already read from a pipe: sent before fd's
    bool raw = false;      // PRD_RAWWRITE rather than CMD_WRITE
    bool utf8 = false;     // UTF-8 text (bridge_print.h: PrintJob::utf8Text)
    bool picture = false;  // a picture file for datatypes, printed with PRD_DUMPRPORT
    bool raster = false;   // PWG raster, printed a page at a time with PRD_DUMPRPORT
    PageRanges pages;      // raster: the pages to print; empty: all
};

// What a client asks of its document beside the data.
struct DocumentRequest {
    bool raw = false;                        // how the client asked it written
    std::optional<DocumentFormat> declared;  // its format as the client named it; none: typed by its first bytes
    PageRanges pages;                        // the pages wanted, where the conversion can choose them; empty: all
};

// Makes the document of `fd` (which it takes) ready as `request` asks.
// The empty text with *ready filled; else why it is refused or failed,
// with `fd` closed. `stopFd` (-1 for none) ends a conversion under way
// when readable.
std::string PrepareDocument(int fd, const DocumentRequest& request, int stopFd, ReadyDocument* ready);

}  // namespace bridge
