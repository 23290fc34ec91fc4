// The document formats of the IPP printer: the MIME types a client names
// its documents by, and which of them the printer type of the printer
// preferences takes. What a document is and what becomes of it are the
// bridge's one typing and plan (document_format.h), as for the raw port
// and LPD: a format is supported exactly when its plan does not refuse
// it, and application/octet-stream always, its data typed by content.
#pragma once

#include <string>
#include <vector>

#include "host/document_format.h"
#include "platform/types.h"

namespace ipp {

enum class Declared { Format, ByContent, Unknown };

// What a document of MIME type `mimeType` (its parameters and case
// aside) is: Format with *format set, ByContent for
// application/octet-stream, whose data must be typed, or Unknown for a
// type the printer does not know.
Declared FormatOfMimeType(const std::string& mimeType, bridge::DocumentFormat* format);

// The MIME types a printer of `printerType` (PT_ of the preferences)
// takes: every one whose format it prints, and application/octet-stream.
std::vector<std::string> SupportedFormats(UBYTE printerType);

}  // namespace ipp
