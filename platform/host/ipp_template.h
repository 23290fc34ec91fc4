// The job-template attributes a client sends with a job (copies, media,
// sides, print-quality, ...), held against what the printer supports
// (ipp_printer.h). A value the printer has is taken; any other, and a
// value of the wrong syntax, is unsupported: with ipp-attribute-fidelity
// true the job is refused (client-error-attributes-or-values-not-
// supported), else it goes on without it
// (successful-ok-ignored-or-substituted-attributes). Either way the
// answer lists the unsupported ones.
//
// `page-ranges` is taken in its syntax; whether the document's pages can
// be chosen shows once its format is known (IgnorePageRanges). An
// `overrides` entry is taken when what it asks of its pages or documents
// is what the printer does with every page.
#pragma once

#include <cups/ipp.h>

#include "host/document_format.h"
#include "platform/preferences.h"

namespace ipp {

struct JobTemplate {
    int copies = 0;            // asked for, 0: none asked
    bridge::PageRanges pages;  // page-ranges; empty: every page
};

// Checks the request's job attributes, listing the unsupported ones in
// the answer's unsupported group. FALSE when the job is refused (the
// answer's status is set then).
bool CheckJobTemplate(ipp_t* request, ipp_t* response, const Preferences& preferences, JobTemplate* job);

// The document's pages cannot be chosen: its job's `pages` are listed as
// ignored in the answer.
void IgnorePageRanges(const bridge::PageRanges& pages, ipp_t* response);

}  // namespace ipp
