// A print job's document made ready for the printer in the printer
// preferences, before it goes to printer.device: typed by its first bytes
// (document_format.h) and passed, converted or refused by the plan for
// the printer's type. UTF-8 text is converted as it is sent, so a document
// that arrives through a pipe prints as it arrives; ghostscript writes a
// file of its own in the private root (port_job_file.h), which takes the
// document's place.
#pragma once

#include <string>

namespace bridge {

struct ReadyDocument {
    int fd = -1;           // the data to send; the caller's to close
    std::string head;      // the data's first bytes, already read from a pipe: sent before fd's
    bool raw = false;      // PRD_RAWWRITE rather than CMD_WRITE
    bool utf8 = false;     // UTF-8 text (bridge_print.h: PrintJob::utf8Text)
    bool picture = false;  // a picture file for datatypes, printed with PRD_DUMPRPORT
    bool raster = false;   // PWG raster, printed a page at a time with PRD_DUMPRPORT
};

// Makes the document of `fd` (which it takes) ready; `raw` is how the
// client asked it written. The empty text with *ready filled; else why it
// is refused or failed, with `fd` closed. `stopFd` (-1 for none) ends a
// conversion under way when readable.
std::string PrepareDocument(int fd, bool raw, int stopFd, ReadyDocument* ready);

}  // namespace bridge
