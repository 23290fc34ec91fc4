// The job-template attributes a client sends with a job (copies, media,
// sides, print-quality, ...), held against what the printer supports
// (ipp_printer.h). A value the printer has is taken; any other, and a
// value of the wrong syntax, is unsupported: with ipp-attribute-fidelity
// true the job is refused (client-error-attributes-or-values-not-
// supported), else it goes on without it
// (successful-ok-ignored-or-substituted-attributes). Either way the
// answer lists the unsupported ones.
#pragma once

#include <cups/ipp.h>

#include "platform/preferences.h"

namespace ipp {

struct JobTemplate {
    int copies = 0;  // asked for, 0: none asked
};

// Checks the request's job attributes, listing the unsupported ones in
// the answer's unsupported group. FALSE when the job is refused (the
// answer's status is set then).
bool CheckJobTemplate(ipp_t* request, ipp_t* response, const Preferences& preferences, JobTemplate* job);

}  // namespace ipp
