// The IPP printer's attributes (ipp_printer.h).
#include "host/ipp_printer.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "host/ipp_formats.h"
#include "host/ipp_jobs.h"
#include "host/ipp_web.h"
#include "machine/clock.h"
#include "machine/root.h"

namespace ipp {

namespace {

// One paper size, tying the value used in the preferences to the keyword and measures that IPP
// clients see. The keyword names the size in millimetres or inches, but the numbers here are in
// the unit of IPP's media-size: 8.5 inches are 8.5 x 2540 = 21590.
struct Media {
    const char* keyword;
    UBYTE paper;
    int width, length;  // hundredths of millimetres
};

// The first entry is also what MediaOf falls back on, so the order matters. A size added here
// shows up in media-supported, media-col-database and media-size-supported without further change,
// and MediaSupported accepts it.
const Media media[] = {
    {"iso_a4_210x297mm", PAPER_A4, 21000, 29700},
    {"na_letter_8.5x11in", PAPER_LETTER, 21590, 27940},
    {"na_legal_8.5x14in", PAPER_LEGAL, 21590, 35560},
};

// The unprintable edge of a page printer, 4.23 mm (1/6 inch).
const int margin = 423;
// Seconds between the platform clock's epoch (1978) and the host's (1970).
const time_t platformEpoch = 252460800;

// Never fails: a paper size that is not in the table gives the A4 entry, so callers need no check.
// The reference is to the static table and stays valid.
const Media& MediaOf(UBYTE paper) {
    for (const Media& m : media) {
        if (m.paper == paper) return m;
    }
    return media[0];
}

// Builds the media-col collection of one size, with the same margin on all four edges. The caller
// owns the result and has to give it up with ippDelete.
ipp_t* MediaCol(const Media& m) {
    ipp_t* col = ippNew();
    ipp_t* size = ippNew();
    // Members of a collection belong to no attribute group, hence IPP_TAG_ZERO here and below.
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", m.width);
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", m.length);
    ippAddCollection(col, IPP_TAG_ZERO, "media-size", size);
    // The collection holds its own reference to size, so this only drops the one from ippNew.
    ippDelete(size);
    for (const char* edge : {"media-bottom-margin", "media-left-margin", "media-right-margin", "media-top-margin"})
        ippAddInteger(col, IPP_TAG_ZERO, IPP_TAG_INTEGER, edge, margin);
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "media-source", nullptr, "auto");
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "media-type", nullptr, "stationery");
    return col;
}

// IPP_TAG_CUPS_CONST makes libcups keep the pointers instead of copying the strings. Values passed
// here must therefore outlive the message: string literals or keywords of the media table, not the
// c_str() of a local string. The vector itself may go, as only its pointers are taken over.
void AddKeywords(ipp_t* to, const char* name, std::vector<const char*> values, ipp_tag_t tag = IPP_TAG_KEYWORD) {
    ippAddStrings(to, IPP_TAG_PRINTER, static_cast<ipp_tag_t>(tag | IPP_TAG_CUPS_CONST), name,
                  static_cast<int>(values.size()), nullptr, values.data());
}

// Without the constant flag libcups copies the value, so this one may be given the c_str() of a
// temporary.
void AddKeyword(ipp_t* to, const char* name, const char* value, ipp_tag_t tag = IPP_TAG_KEYWORD) {
    ippAddString(to, IPP_TAG_PRINTER, tag, name, nullptr, value);
}

void AddInteger(ipp_t* to, const char* name, int value, ipp_tag_t tag = IPP_TAG_INTEGER) {
    ippAddInteger(to, IPP_TAG_PRINTER, tag, name, value);
}

// Adds what describes the printer itself, as against the job template and the changing state. The
// printer type decides the model, the command set and the document formats; the port decides the
// URIs and the UUID.
void AddDescription(ipp_t* a, const PrinterFacts& facts) {
    UBYTE type = facts.preferences.PrinterType;
    std::string uri = PrinterUri(facts.port);
    std::string model = PrinterModel(type);
    // A printer type other than these three is announced as plain text.
    std::string command = type == PT_POSTSCRIPT ? "POSTSCRIPT"
                          : type == PT_PCL      ? "PCL"
                          : type == PT_ESCP2    ? "ESCPL2"
                                                : "TEXT";
    AddKeyword(a, "printer-uri-supported", uri.c_str(), IPP_TAG_URI);
    AddKeyword(a, "uri-authentication-supported", "none");
    AddKeyword(a, "uri-security-supported", "none");
    AddKeyword(a, "printer-name", "Spoolsteward", IPP_TAG_NAME);
    AddKeyword(a, "printer-info", "Spoolsteward", IPP_TAG_TEXT);
    AddKeyword(a, "printer-location", "", IPP_TAG_TEXT);
    AddKeyword(a, "printer-organization", "", IPP_TAG_TEXT);
    AddKeyword(a, "printer-organizational-unit", "", IPP_TAG_TEXT);
    AddKeyword(a, "printer-make-and-model", model.c_str(), IPP_TAG_TEXT);
    // The device id is a run of KEY:value; pairs, for PostScript MFG:Spoolsteward;MDL:Spoolsteward
    // (PostScript);CMD:POSTSCRIPT; with the command set from above.
    AddKeyword(a, "printer-device-id", ("MFG:Spoolsteward;MDL:" + model + ";CMD:" + command + ";").c_str(),
               IPP_TAG_TEXT);
    std::string web = "http://127.0.0.1:" + std::to_string(facts.port) + "/";
    AddKeyword(a, "printer-more-info", web.c_str(), IPP_TAG_URI);
    std::vector<std::string> icons;
    // web already ends in a slash, so the first character of the icon's path is dropped before the
    // two are joined.
    for (int side : kPrinterIconSides) icons.push_back(web + PrinterIconPath(side).substr(1));
    std::vector<const char*> iconUris;
    // The pointers are taken only once icons is complete: a push_back that moves the strings would
    // leave earlier pointers dangling.
    for (const std::string& icon : icons) iconUris.push_back(icon.c_str());
    ippAddStrings(a, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-icons", static_cast<int>(iconUris.size()), nullptr,
                  iconUris.data());
    // Note: the machine cannot see the printer's toner, ink or paper: one
    // supply of a level unknown (-2) says so.
    const char supply[] = "index=1;class=supplyThatIsConsumed;type=other;unit=percent;maxcapacity=100;level=-2;";
    // An octet string goes by its length, and the - 1 keeps the terminating null out of it.
    ippAddOctetString(a, IPP_TAG_PRINTER, "printer-supply", supply, static_cast<int>(sizeof supply - 1));
    AddKeyword(a, "printer-supply-description", "Supplies (their level is not known)", IPP_TAG_TEXT);
    AddKeyword(a, "printer-supply-info-uri", web.c_str(), IPP_TAG_URI);
    AddKeyword(a, "printer-uuid", PrinterUuid(facts.port).c_str(), IPP_TAG_URI);
    // The out-of-band value unknown says that the printer has no position to give, which an empty
    // URI could not say properly.
    ippAddOutOfBand(a, IPP_TAG_PRINTER, IPP_TAG_UNKNOWN, "printer-geo-location");
    AddKeyword(a, "charset-configured", "utf-8", IPP_TAG_CHARSET);
    AddKeywords(a, "charset-supported", {"us-ascii", "utf-8"}, IPP_TAG_CHARSET);
    AddKeyword(a, "natural-language-configured", "en", IPP_TAG_LANGUAGE);
    AddKeyword(a, "generated-natural-language-supported", "en", IPP_TAG_LANGUAGE);
    AddKeywords(a, "ipp-versions-supported", {"1.1", "2.0"});
    AddKeywords(a, "ipp-features-supported", {"ipp-everywhere"});
    // Clients read from this list what they may send, so it has to stay in step with the
    // operations that AnswerRequest carries out.
    const int operations[] = {
        IPP_OP_PRINT_JOB,        IPP_OP_VALIDATE_JOB,       IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT,
        IPP_OP_CANCEL_JOB,       IPP_OP_GET_JOB_ATTRIBUTES, IPP_OP_GET_JOBS,   IPP_OP_GET_PRINTER_ATTRIBUTES,
        IPP_OP_IDENTIFY_PRINTER, IPP_OP_CANCEL_MY_JOBS,     IPP_OP_CLOSE_JOB};
    ippAddIntegers(a, IPP_TAG_PRINTER, IPP_TAG_ENUM, "operations-supported", sizeof operations / sizeof *operations,
                   operations);
    // Matches CheckDocument, which refuses any other compression.
    AddKeywords(a, "compression-supported", {"none"});
    // Matches CheckDocument, which takes a request without a document-format as this type.
    AddKeyword(a, "document-format-default", "application/octet-stream", IPP_TAG_MIMETYPE);
    std::vector<std::string> formats = SupportedFormats(type);
    std::vector<const char*> names;
    // names points into formats, which has to live until the call below has copied the strings.
    for (const std::string& format : formats) names.push_back(format.c_str());
    ippAddStrings(a, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", static_cast<int>(names.size()),
                  nullptr, names.data());
    AddKeyword(a, "pdl-override-supported", "not-attempted");
    AddKeywords(a, "printer-get-attributes-supported", {"document-format"});
    AddKeywords(a, "identify-actions-default", {"display"});
    AddKeywords(a, "identify-actions-supported", {"display"});
    AddKeywords(a, "which-jobs-supported", {"completed", "not-completed", "all"});
    ippAddBoolean(a, IPP_TAG_PRINTER, "job-ids-supported", 1);
    // Matches SendDocument, which refuses a request whose last-document is false.
    ippAddBoolean(a, IPP_TAG_PRINTER, "multiple-document-jobs-supported", 0);
    ippAddBoolean(a, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    // PDF and PostScript pick their pages in ghostscript, PWG raster as it
    // is printed; other documents print whole (ipp_template.h).
    ippAddBoolean(a, IPP_TAG_PRINTER, "page-ranges-supported", 1);
    AddKeywords(a, "overrides-supported", {"document-number", "pages"});
    // In seconds: how long a client is told it may leave a job open between its operations before
    // the action below is taken.
    AddInteger(a, "multiple-operation-time-out", 300);
    AddKeyword(a, "multiple-operation-time-out-action", "abort-job");
    AddInteger(a, "pages-per-minute", 10);
}

// Adds the defaults and choices for a job's attributes. Paper and colour follow the preferences;
// the other values are fixed, and most of them offer a single choice that is also the default.
void AddJobTemplate(ipp_t* a, const PrinterFacts& facts) {
    // The paper set in the preferences counts as both the default and the one loaded. One that the
    // table lacks is reported as A4.
    const Media& ready = MediaOf(facts.preferences.PaperSize);
    bool color = facts.preferences.PrintShade == SHADE_COLOR;
    ippAddBoolean(a, IPP_TAG_PRINTER, "color-supported", color);
    if (color) AddInteger(a, "pages-per-minute-color", 10);
    AddInteger(a, "copies-default", 1);
    ippAddRange(a, IPP_TAG_PRINTER, "copies-supported", 1, 999);
    AddInteger(a, "finishings-default", IPP_FINISHINGS_NONE, IPP_TAG_ENUM);
    AddInteger(a, "finishings-supported", IPP_FINISHINGS_NONE, IPP_TAG_ENUM);
    AddKeyword(a, "media-default", ready.keyword);
    AddKeyword(a, "media-ready", ready.keyword);
    std::vector<const char*> keywords;
    for (const Media& m : media) keywords.push_back(m.keyword);
    AddKeywords(a, "media-supported", keywords);
    // Both attributes refer to the same collection, each with its own reference; the ippDelete
    // gives up only the reference held here.
    ipp_t* col = MediaCol(ready);
    ippAddCollection(a, IPP_TAG_PRINTER, "media-col-default", col);
    ippAddCollection(a, IPP_TAG_PRINTER, "media-col-ready", col);
    ippDelete(col);
    ipp_attribute_t* database = nullptr;
    ipp_attribute_t* sizes = nullptr;
    for (const Media& m : media) {
        ipp_t* entry = MediaCol(m);
        // Borrowed from entry, so it is not deleted here. media-size-supported takes a reference
        // of its own, which keeps it alive after entry is released.
        ipp_t* size = ippGetCollection(ippFindAttribute(entry, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
        // The first size creates both attributes and the later ones are appended, since setting
        // the index equal to the count adds a value: A4 creates them, Letter goes to index 1 and
        // Legal to index 2.
        if (!database) {
            database = ippAddCollection(a, IPP_TAG_PRINTER, "media-col-database", entry);
            sizes = ippAddCollection(a, IPP_TAG_PRINTER, "media-size-supported", size);
        } else {
            // The attribute's address is passed because libcups may move the attribute as it
            // grows; the updated pointer is needed in the next round.
            ippSetCollection(a, &database, ippGetCount(database), entry);
            ippSetCollection(a, &sizes, ippGetCount(sizes), size);
        }
        ippDelete(entry);
    }
    AddKeywords(a, "media-col-supported",
                {"media-size", "media-source", "media-type", "media-bottom-margin", "media-left-margin",
                 "media-right-margin", "media-top-margin"});
    // The same constant as in MediaCol, so that the margins of each media-col are among the
    // supported ones.
    for (const char* edge : {"media-bottom-margin-supported", "media-left-margin-supported",
                             "media-right-margin-supported", "media-top-margin-supported"})
        AddInteger(a, edge, margin);
    AddKeywords(a, "media-source-supported", {"auto"});
    AddKeywords(a, "media-type-supported", {"stationery"});
    AddInteger(a, "orientation-requested-default", IPP_ORIENT_PORTRAIT, IPP_TAG_ENUM);
    AddInteger(a, "orientation-requested-supported", IPP_ORIENT_PORTRAIT, IPP_TAG_ENUM);
    AddKeyword(a, "output-bin-default", "face-up");
    AddKeywords(a, "output-bin-supported", {"face-up"});
    AddInteger(a, "print-quality-default", IPP_QUALITY_NORMAL, IPP_TAG_ENUM);
    AddInteger(a, "print-quality-supported", IPP_QUALITY_NORMAL, IPP_TAG_ENUM);
    ippAddResolution(a, IPP_TAG_PRINTER, "printer-resolution-default", IPP_RES_PER_INCH, 300, 300);
    ippAddResolution(a, IPP_TAG_PRINTER, "printer-resolution-supported", IPP_RES_PER_INCH, 300, 300);
    AddKeyword(a, "sides-default", "one-sided");
    AddKeywords(a, "sides-supported", {"one-sided"});
    // The default has to be one of the values listed next, so both depend on color.
    AddKeyword(a, "print-color-mode-default", color ? "auto" : "monochrome");
    if (color)
        AddKeywords(a, "print-color-mode-supported", {"auto", "monochrome", "color"});
    else
        AddKeywords(a, "print-color-mode-supported", {"monochrome"});
    AddKeyword(a, "print-content-optimize-default", "auto");
    AddKeywords(a, "print-content-optimize-supported", {"auto"});
    AddKeyword(a, "print-rendering-intent-default", "auto");
    AddKeywords(a, "print-rendering-intent-supported", {"auto"});
    AddKeyword(a, "job-hold-until-default", "no-hold");
    AddKeywords(a, "job-hold-until-supported", {"no-hold"});
    AddKeyword(a, "job-sheets-default", "none");
    AddKeywords(a, "job-sheets-supported", {"none"});
    AddInteger(a, "number-up-default", 1);
    AddInteger(a, "number-up-supported", 1);
    AddKeywords(a, "job-creation-attributes-supported",
                {"copies", "finishings", "ipp-attribute-fidelity", "job-hold-until", "job-name", "job-sheets", "media",
                 "media-col", "number-up", "orientation-requested", "output-bin", "overrides", "page-ranges",
                 "print-color-mode", "print-content-optimize", "print-quality", "print-rendering-intent",
                 "printer-resolution", "sides"});
    // The raster the machine's driver prints (pwg_raster.h), of any
    // resolution; these are the ones a client need not scale for.
    ippAddResolution(a, IPP_TAG_PRINTER, "pwg-raster-document-resolution-supported", IPP_RES_PER_INCH, 150, 150);
    // The attribute was made with one value, 150 dpi, and is looked up again so that index 1 can
    // append 300 dpi as the second.
    ipp_attribute_t* resolutions = ippFindAttribute(a, "pwg-raster-document-resolution-supported", IPP_TAG_RESOLUTION);
    ippSetResolution(a, &resolutions, 1, IPP_RES_PER_INCH, 300, 300);
    AddKeyword(a, "pwg-raster-document-sheet-back", "normal");
    AddKeywords(a, "pwg-raster-document-type-supported", {"black_1", "sgray_8", "srgb_8"});
}

// Adds the values that change while the program runs: state and queue from the facts, times from
// the clock and the up time.
void AddState(ipp_t* a, const PrinterFacts& facts) {
    ULONG up = PrinterUpTime();
    // The clock counts microseconds from 1978, and the sum is a host time in seconds. The offset
    // is 8 years with 2 leap days: 2922 days x 86400 = 252460800.
    time_t now = static_cast<time_t>(host::ClockMicros() / 1000000) + platformEpoch;
    // Only processing and idle are reported; the state does not become stopped, and the printer
    // accepts jobs at all times.
    AddInteger(a, "printer-state", facts.printing ? IPP_PSTATE_PROCESSING : IPP_PSTATE_IDLE, IPP_TAG_ENUM);
    AddKeyword(a, "printer-state-reasons", "none");
    AddKeyword(a, "printer-state-message", facts.printing ? "printing" : "idle", IPP_TAG_TEXT);
    ippAddBoolean(a, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    AddInteger(a, "queued-job-count", facts.queuedJobs);
    AddInteger(a, "printer-up-time", static_cast<int>(up));
    // Times of change are counted on the scale of printer-up-time, so 1 places both changes at the
    // start.
    AddInteger(a, "printer-config-change-time", 1);
    AddInteger(a, "printer-state-change-time", 1);
    ippAddDate(a, IPP_TAG_PRINTER, "printer-current-time", ippTimeToDate(now));
    // The date at which the up time was 1, to agree with the value 1 above: with an up time of 100
    // that is 99 seconds before now.
    ippAddDate(a, IPP_TAG_PRINTER, "printer-config-change-date-time", ippTimeToDate(now - up + 1));
    ippAddDate(a, IPP_TAG_PRINTER, "printer-state-change-date-time", ippTimeToDate(now - up + 1));
}

}  // namespace

// Derives the UUID from the root path and the port alone, so it needs no storage and survives a
// restart. A change to the seed, the constants or the layout gives the printer a new identity for
// clients that already know it.
std::string PrinterUuid(int port) {
    std::string seed = host::RootPath() + ":" + std::to_string(port);
    // Two running values are mixed over the same bytes because one has too few bits for a UUID.
    // Overflow is part of the mixing: unsigned arithmetic wraps.
    unsigned long long a = 1469598103934665603ULL, b = 1099511628211ULL;
    for (unsigned char c : seed) {
        a = (a ^ c) * 1099511628211ULL;
        b = (b + c) * 6364136223846793005ULL + 1442695040888963407ULL;
    }
    char text[64];
    // The literal 4 and 8 fill the version and variant digits that the UUID layout demands. The
    // text is 9 characters of prefix and 36 of UUID, 45 in all, so it fits the buffer; Advertise
    // cuts off those 9 and relies on that length.
    snprintf(text, sizeof text, "urn:uuid:%08llx-%04llx-4%03llx-8%03llx-%012llx", a >> 32, (a >> 16) & 0xFFFF,
             a & 0xFFF, (b >> 52) & 0xFFF, b & 0xFFFFFFFFFFFFULL);
    return text;
}

std::string PrinterModel(UBYTE printerType) {
    return std::string("Spoolsteward (") + bridge::PrinterTypeName(printerType) + ")";
}

// The path has to be one that the server's IsPrinterPath accepts.
std::string PrinterUri(int port) {
    return "ipp://127.0.0.1:" + std::to_string(port) + "/ipp/print";
}

// Builds the whole set anew on each call, so changed preferences show up in the next answer.
ipp_t* PrinterAttributes(const PrinterFacts& facts) {
    ipp_t* attributes = ippNew();
    AddDescription(attributes, facts);
    AddJobTemplate(attributes, facts);
    AddState(attributes, facts);
    return attributes;
}

// The pointer is to a string of the static table and must not be freed.
const char* MediaOfPaper(UBYTE paperSize) {
    return MediaOf(paperSize).keyword;
}

// Compares the exact keyword, case included; keyword must not be null.
bool MediaSupported(const char* keyword) {
    for (const Media& m : media) {
        if (!strcmp(m.keyword, keyword)) return true;
    }
    return false;
}

}  // namespace ipp
