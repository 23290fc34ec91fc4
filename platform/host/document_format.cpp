// Typing documents by their first bytes, and the table of what becomes of
// each format on each printer type (document_format.h).
#include "host/document_format.h"

#include <cstring>

#include "platform/preferences.h"

namespace bridge {

namespace {

const char* const uel = "\x1b%-12345X";  // PJL's Universal Exit Language

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The length of the UTF-8 sequence at `at` (2 to 4), 0 when none is
// there. A sequence cut off by the end of a full head counts.
size_t Utf8Sequence(const std::string& text, size_t at, bool headFull) {
    auto byte = static_cast<UBYTE>(text[at]);
    size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
    if (length == 0) return 0;
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return headFull ? length : 0;
        if ((static_cast<UBYTE>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Text: no control characters but tab, line feed, form feed, carriage
// return, backspace and the printer commands' ESC [. UTF-8 when it holds
// a UTF-8 sequence and no byte outside one; ASCII and Latin-1 are plain.
DocumentFormat TypeText(const std::string& head) {
    bool full = head.size() >= kDocumentHead;
    bool sequences = false, latin1 = false;
    for (size_t at = 0; at < head.size(); ++at) {
        auto byte = static_cast<UBYTE>(head[at]);
        if (byte == 0x1b && at + 1 < head.size() && head[at + 1] == '[') continue;
        if ((byte < 0x20 && (byte == 0 || !std::strchr("\t\n\f\r\b", byte))) || byte == 0x7f) return DOC_UNKNOWN;
        if (byte < 0x80) continue;
        size_t length = Utf8Sequence(head, at, full);
        if (length == 0) {
            latin1 = true;
        } else {
            sequences = true;
            at += length - 1;
        }
    }
    return sequences && !latin1 ? DOC_UTF8_TEXT : DOC_PLAIN_TEXT;
}

// The language a PJL header names or leads to; DOC_UNKNOWN for another.
DocumentFormat TypeBehindPjl(const std::string& head) {
    size_t at = std::strlen(uel);
    while (StartsWith(head, at, "@PJL")) {
        size_t end = head.find('\n', at);
        std::string line = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        size_t enter = line.find("ENTER LANGUAGE");
        if (enter != std::string::npos) {
            if (line.find("POSTSCRIPT", enter) != std::string::npos) return DOC_POSTSCRIPT;
            if (line.find("PDF", enter) != std::string::npos) return DOC_PDF;
            if (line.find("PCL", enter) != std::string::npos) return DOC_PCL;
            return DOC_UNKNOWN;
        }
        if (end == std::string::npos) return DOC_UNKNOWN;
        at = end + 1;
    }
    if (StartsWith(head, at, "%!")) return DOC_POSTSCRIPT;
    if (StartsWith(head, at, "%PDF-")) return DOC_PDF;
    if (StartsWith(head, at, "\033E")) return DOC_PCL;
    return DOC_UNKNOWN;
}

struct Signature {
    const char* bytes;
    size_t size;
    DocumentFormat format;
};

const Signature signatures[] = {
    {"%PDF-", 5, DOC_PDF},
    {"%!", 2, DOC_POSTSCRIPT},
    {"\x04%!", 3, DOC_POSTSCRIPT},  // after a PostScript printer's end of job
    {"\033E", 2, DOC_PCL},
    {"\x1b@", 2, DOC_ESCP2},
    {"RaS2", 4, DOC_PWG_RASTER},
    {"\xff\xd8\xff", 3, DOC_JPEG},
    {"\x89PNG\r\n\x1a\n", 8, DOC_PNG},
};

// By DocumentFormat.
const char* const names[] = {"data of an unknown kind",
                             "PDF",
                             "PostScript",
                             "PCL",
                             "ESC/P 2",
                             "PWG raster",
                             "JPEG",
                             "PNG",
                             "UTF-8 text",
                             "plain text"};

const char* const typeNames[] = {"generic", "PostScript", "PCL", "ESC/P 2"};  // by PT_

// Ghostscript's device for each printer type, NULL where there is none:
// ps2write makes PostScript level 2; ljet4 speaks PCL 5, the LaserJet
// language of the PCL driver (pxlmono's PCL XL is another language);
// stcolor speaks ESC/P 2 raster (ESC ( G), which the epson and eps9
// devices (ESC/P of 9-pin printers) do not.
const char* const ghostscriptDevices[] = {nullptr, "ps2write", "ljet4", "stcolor"};  // by PT_

// What becomes of each format (by DocumentFormat) on each printer type
// (by PT_: generic, PostScript, PCL, ESC/P 2). A generic printer's
// language is not known: it may well take PostScript, PCL or ESC/P 2, so
// those pass as before; PDF, pictures and raster it never prints.
const DocumentAction plans[][4] = {
    {DOC_AS_GIVEN, DOC_AS_GIVEN, DOC_AS_GIVEN, DOC_AS_GIVEN},         // unknown
    {DOC_REFUSE, DOC_GHOSTSCRIPT, DOC_GHOSTSCRIPT, DOC_GHOSTSCRIPT},  // PDF
    {DOC_AS_GIVEN, DOC_PASS, DOC_GHOSTSCRIPT, DOC_GHOSTSCRIPT},       // PostScript
    {DOC_AS_GIVEN, DOC_REFUSE, DOC_PASS, DOC_REFUSE},                 // PCL
    {DOC_AS_GIVEN, DOC_REFUSE, DOC_REFUSE, DOC_PASS},                 // ESC/P 2
    {DOC_REFUSE, DOC_RASTER, DOC_RASTER, DOC_RASTER},                 // PWG raster
    {DOC_REFUSE, DOC_PICTURE, DOC_PICTURE, DOC_PICTURE},              // JPEG
    {DOC_REFUSE, DOC_PICTURE, DOC_PICTURE, DOC_PICTURE},              // PNG
    {DOC_TEXT, DOC_TYPESET, DOC_TEXT, DOC_TEXT},                      // UTF-8 text
    {DOC_TEXT, DOC_TYPESET, DOC_TEXT, DOC_TEXT},                      // plain text
};

}  // namespace

DocumentFormat TypeDocument(const std::string& head) {
    if (StartsWith(head, 0, uel)) return TypeBehindPjl(head);
    for (const Signature& s : signatures) {
        if (head.compare(0, s.size, s.bytes, s.size) == 0) return s.format;
    }
    return head.empty() ? DOC_UNKNOWN : TypeText(head);
}

const char* DocumentFormatName(DocumentFormat format) {
    return names[format];
}

const char* PrinterTypeName(UBYTE printerType) {
    return typeNames[printerType <= PT_ESCP2 ? printerType : PT_GENERIC];
}

DocumentPlan PlanDocument(DocumentFormat format, UBYTE printerType, bool selectPages) {
    UBYTE type = printerType <= PT_ESCP2 ? printerType : PT_GENERIC;
    DocumentPlan plan;
    plan.action = plans[format][type];
    if (selectPages && format == DOC_POSTSCRIPT && plan.action == DOC_PASS) plan.action = DOC_GHOSTSCRIPT;
    if (plan.action == DOC_GHOSTSCRIPT) plan.device = ghostscriptDevices[type];
    if (plan.action == DOC_REFUSE) {
        plan.refusal = std::string(DocumentFormatName(format)) + " cannot be printed on the " + PrinterTypeName(type) +
                       " printer of the printer preferences";
    }
    return plan;
}

bool SelectsPages(const DocumentPlan& plan) {
    return plan.action == DOC_GHOSTSCRIPT || plan.action == DOC_RASTER;
}

bool PageWanted(const PageRanges& ranges, ULONG page) {
    if (ranges.empty()) return true;
    for (const auto& range : ranges) {
        if (page >= range.first && page <= range.second) return true;
    }
    return false;
}

}  // namespace bridge
