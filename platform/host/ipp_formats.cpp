// The IPP printer's document formats (ipp_formats.h).
#include "host/ipp_formats.h"

#include <strings.h>

#include "platform/preferences.h"

namespace ipp {

namespace {

const char* const octetStream = "application/octet-stream";

struct Format {
    const char* mimeType;
    Language language;
};

const Format formats[] = {
    {"application/postscript", Language::PostScript},
    {"application/vnd.hp-pcl", Language::Pcl},
    {"text/plain", Language::Text},
    {"application/pdf", Language::Pdf},
    {"image/jpeg", Language::Picture},
    {"image/png", Language::Picture},
    {"image/pwg-raster", Language::Picture},
};

// Every (language, printer type) that prints; all else is refused. Text
// prints on each type, as printer.device's text.
struct RouteRow {
    Language language;
    UBYTE printerType;
    Route route;
};

const RouteRow routes[] = {
    {Language::PostScript, PT_POSTSCRIPT, Route::Raw}, {Language::Pcl, PT_PCL, Route::Raw},
    {Language::EscP2, PT_ESCP2, Route::Raw},           {Language::Text, PT_GENERIC, Route::Text},
    {Language::Text, PT_POSTSCRIPT, Route::Text},      {Language::Text, PT_PCL, Route::Text},
    {Language::Text, PT_ESCP2, Route::Text},
};

bool StartsWith(std::string_view data, std::string_view prefix) {
    return data.substr(0, prefix.size()) == prefix;
}

// Text is what a text file holds: no control characters but the usual
// ones, and valid UTF-8 (ASCII among it).
bool IsText(std::string_view data, bool complete) {
    for (size_t i = 0; i < data.size();) {
        auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
            if (c == 0x7F) return false;
            ++i;
            continue;
        }
        size_t length = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (length == 0) return false;
        if (i + length > data.size()) return !complete;  // cut by the head's end
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(data[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The language a PJL header enters ("@PJL ENTER LANGUAGE = POSTSCRIPT").
Language PjlLanguage(std::string_view head) {
    size_t enter = head.find("ENTER LANGUAGE");
    if (enter == std::string_view::npos) return Language::Unknown;
    std::string_view rest = head.substr(enter, 64);
    if (rest.find("POSTSCRIPT") != std::string_view::npos) return Language::PostScript;
    if (rest.find("PCL") != std::string_view::npos) return Language::Pcl;
    return Language::Unknown;
}

}  // namespace

Language LanguageOfFormat(const std::string& format) {
    std::string bare = format.substr(0, format.find(';'));
    for (const Format& known : formats) {
        if (!strcasecmp(bare.c_str(), known.mimeType)) return known.language;
    }
    return Language::Unknown;
}

Language TypeByContent(std::string_view head) {
    std::string_view data = head;
    if (StartsWith(data, "\x1b%-12345X")) {
        Language entered = PjlLanguage(data);
        if (entered != Language::Unknown) return entered;
        data.remove_prefix(9);
    }
    if (StartsWith(data, "\x04")) data.remove_prefix(1);  // a PostScript job's leading end-of-job
    if (StartsWith(data, "%!")) return Language::PostScript;
    if (StartsWith(data, "%PDF-")) return Language::Pdf;
    if (StartsWith(data,
                   "\x1b"
                   "E") ||
        StartsWith(data, "\x1b*") || StartsWith(data, "\x1b&"))
        return Language::Pcl;
    if (StartsWith(data, "\x1b@")) return Language::EscP2;
    if (StartsWith(data, "\xff\xd8\xff") || StartsWith(data, "\x89PNG\r\n\x1a\n") || StartsWith(data, "RaS2"))
        return Language::Picture;
    return !data.empty() && IsText(data, head.size() < kTypingHead) ? Language::Text : Language::Unknown;
}

Route RouteOf(Language language, UBYTE printerType) {
    for (const RouteRow& row : routes) {
        if (row.language == language && row.printerType == printerType) return row.route;
    }
    return Route::Refused;
}

std::vector<std::string> SupportedFormats(UBYTE printerType) {
    std::vector<std::string> supported;
    for (const Format& format : formats) {
        if (RouteOf(format.language, printerType) != Route::Refused) supported.push_back(format.mimeType);
    }
    supported.push_back(octetStream);
    return supported;
}

const char* PrinterTypeName(UBYTE printerType) {
    switch (printerType) {
        case PT_POSTSCRIPT:
            return "PostScript";
        case PT_PCL:
            return "PCL";
        case PT_ESCP2:
            return "ESC/P 2";
        default:
            return "generic";
    }
}

}  // namespace ipp
