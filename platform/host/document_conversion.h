// A print job's document made ready for the printer in the printer
// preferences, before it goes to printer.device: typed by its first bytes
// (document_format.h) and passed, converted or refused by the plan for
// the printer's type. Conversions write a file of their own in the
// private root (port_job_file.h), which takes the document's place.
#pragma once

#include <string>

namespace bridge {

struct ReadyDocument {
    int fd = -1;           // the data to send, from its start; the caller's to close
    bool raw = false;      // PRD_RAWWRITE rather than CMD_WRITE
    bool picture = false;  // a picture file for datatypes, printed with PRD_DUMPRPORT
};

// Makes the document of `fd` (which it takes) ready; `raw` is how the
// client asked it written. The empty text with *ready filled; else why it
// is refused or failed, with `fd` closed. `stopFd` (-1 for none) ends a
// conversion under way when readable.
std::string PrepareDocument(int fd, bool raw, int stopFd, ReadyDocument* ready);

}  // namespace bridge
