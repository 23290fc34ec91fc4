// The IPP printer's document formats (ipp_formats.h).
#include "host/ipp_formats.h"

#include <strings.h>

namespace ipp {

namespace {

const char* const octetStream = "application/octet-stream";

// One row serves both directions: FormatOfMimeType looks a name up, and SupportedFormats lists the
// names in the table's order.
struct MimeType {
    const char* name;
    bridge::DocumentFormat format;
};

// Text is UTF-8: the charset of the request, which is what clients send.
const MimeType mimeTypes[] = {
    {"application/pdf", bridge::DOC_PDF},         {"application/postscript", bridge::DOC_POSTSCRIPT},
    {"application/vnd.hp-pcl", bridge::DOC_PCL},  {"image/pwg-raster", bridge::DOC_PWG_RASTER},
    {"image/jpeg", bridge::DOC_JPEG},             {"image/png", bridge::DOC_PNG},
    {"text/plain", bridge::DOC_UTF8_TEXT},
};

}  // namespace

Declared FormatOfMimeType(const std::string& mimeType, bridge::DocumentFormat* format) {
    // "text/plain ; charset=utf-8" becomes "text/plain " and then "text/plain". Without a ';' the
    // whole text is kept; an empty or blank one ends up empty and so Unknown.
    std::string bare = mimeType.substr(0, mimeType.find(';'));
    bare.erase(bare.find_last_not_of(' ') + 1);
    // Not in the table, as it stands for no format; *format is left untouched here and for
    // Unknown.
    if (!strcasecmp(bare.c_str(), octetStream)) return Declared::ByContent;
    for (const MimeType& known : mimeTypes) {
        if (!strcasecmp(bare.c_str(), known.name)) {
            *format = known.format;
            return Declared::Format;
        }
    }
    return Declared::Unknown;
}

std::vector<std::string> SupportedFormats(UBYTE printerType) {
    std::vector<std::string> supported;
    for (const MimeType& known : mimeTypes) {
        if (bridge::PlanDocument(known.format, printerType).action != bridge::DOC_REFUSE)
            supported.push_back(known.name);
    }
    // Added last and without a plan, so the list is never empty.
    supported.push_back(octetStream);
    return supported;
}

}  // namespace ipp
