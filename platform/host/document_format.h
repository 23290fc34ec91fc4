// What a document is, told by its first bytes alone (never by a name or a
// type a client claims), and what becomes of it on the printer type of
// the printer preferences: passed as it is, converted into the printer's
// language, or refused, so that nothing prints as garbage.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace bridge {

enum DocumentFormat {
    DOC_UNKNOWN,     // none of the below: passed as it is
    DOC_PDF,         // "%PDF-"
    DOC_POSTSCRIPT,  // "%!" (also behind PJL)
    DOC_PCL,         // ESC E, or PJL's ENTER LANGUAGE=PCL
    DOC_ESCP2,       // ESC @
    DOC_PWG_RASTER,  // "RaS2"
    DOC_JPEG,
    DOC_PNG,
    DOC_UTF8_TEXT,   // text with UTF-8 sequences
    DOC_PLAIN_TEXT,  // text of ASCII or Latin-1
};

// The most of a document's first bytes that typing looks at.
inline constexpr size_t kDocumentHead = 4096;

// The format of a document that begins with `head` (its first
// kDocumentHead bytes, or all of a shorter one).
DocumentFormat TypeDocument(const std::string& head);

// The format's name for people: "PDF", "UTF-8 text".
const char* DocumentFormatName(DocumentFormat format);

// The name of a printer type (PT_ of platform/preferences.h) for people:
// "PostScript"; an unknown type is the generic printer.
const char* PrinterTypeName(UBYTE printerType);

enum DocumentAction {
    DOC_PASS,         // the printer's own language: written raw as it is
    DOC_AS_GIVEN,     // written as the client asked (raw or as text)
    DOC_TEXT,         // text, written as the client asked (raw UTF-8 made the machine's Latin-1)
    DOC_TYPESET,      // text, typeset by the driver (CMD_WRITE), UTF-8 with its characters
    DOC_GHOSTSCRIPT,  // converted by ghostscript, written raw
    DOC_PICTURE,      // loaded by datatypes, printed by the driver (PRD_DUMPRPORT)
    DOC_RASTER,       // PWG raster pages, printed by the driver (PRD_DUMPRPORT)
    DOC_REFUSE,       // cannot be printed on this printer type
};

struct DocumentPlan {
    DocumentAction action = DOC_AS_GIVEN;
    const char* device = nullptr;  // DOC_GHOSTSCRIPT: ghostscript's output device
    std::string refusal;           // DOC_REFUSE: why
};

// What becomes of a document of `format` on a printer of `printerType`
// (PT_ of platform/preferences.h). With `selectPages` only some of its
// pages are wanted: PostScript for a PostScript printer then passes
// ghostscript too, which picks them.
DocumentPlan PlanDocument(DocumentFormat format, UBYTE printerType, bool selectPages = false);

// The pages of a document to print, each range from its first page to
// its last (counted from 1), ascending; empty for all of them.
using PageRanges = std::vector<std::pair<ULONG, ULONG>>;

// Whether the plan's conversion can leave pages out: ghostscript's and
// PWG raster's can, a document passed as it is or printed as text cannot.
bool SelectsPages(const DocumentPlan& plan);

// Whether `page` is among `ranges` (every page is for empty ones).
bool PageWanted(const PageRanges& ranges, ULONG page);

}  // namespace bridge
