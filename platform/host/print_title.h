// The title of a print job in its first bytes, as printing systems put it
// there: a PJL job name ("@PJL JOB NAME = "..."", after the optional
// universal exit language prefix), else the "%%Title:" of a PostScript
// file's header comments (also after a PJL part that enters PostScript).
// The port that takes the job names it after the title; the data itself
// goes on unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace bridge {

// The scan looks no further than this many bytes; what it has not found
// there is not in the data.
inline constexpr ULONG kTitleLookAhead = 4096;

enum TitleScan {
    TITLE_MORE,   // undecided: the title, or its absence, needs more bytes
    TITLE_FOUND,  // *title holds it, without the blanks around it
    TITLE_NONE,   // the data names no title
};

// Scans the data's first bytes; `complete` when no more will come. Never
// TITLE_MORE when complete or when `data` holds kTitleLookAhead bytes.
TitleScan ScanPrintTitle(std::string_view data, bool complete, std::string* title);

}  // namespace bridge
