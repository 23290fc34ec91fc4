// Checking job-template attributes (ipp_template.h).
#include "host/ipp_template.h"

#include <cstdlib>
#include <cstring>

#include "host/ipp_printer.h"

namespace ipp {

namespace {

bool OneValue(ipp_attribute_t* a, ipp_tag_t tag) {
    return ippGetCount(a) == 1 && ippGetValueTag(a) == tag;
}

bool Keyword(ipp_attribute_t* a, const char* value) {
    return ippGetCount(a) == 1 && (ippGetValueTag(a) == IPP_TAG_KEYWORD || ippGetValueTag(a) == IPP_TAG_NAME) &&
           !strcmp(ippGetString(a, 0, nullptr), value);
}

bool Enum(ipp_attribute_t* a, int value) {
    return OneValue(a, IPP_TAG_ENUM) && ippGetInteger(a, 0) == value;
}

// A media-col of a size the printer has (within a millimetre).
bool MediaColSupported(ipp_attribute_t* a) {
    if (!OneValue(a, IPP_TAG_BEGIN_COLLECTION)) return false;
    ipp_t* col = ippGetCollection(a, 0);
    ipp_attribute_t* size = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
    if (!size) return true;  // a source or type alone: the printer's own
    ipp_t* dims = ippGetCollection(size, 0);
    ipp_attribute_t* x = ippFindAttribute(dims, "x-dimension", IPP_TAG_INTEGER);
    ipp_attribute_t* y = ippFindAttribute(dims, "y-dimension", IPP_TAG_INTEGER);
    if (!x || !y) return false;
    const struct { int w, l; } sizes[] = {{21000, 29700}, {21590, 27940}, {21590, 35560}};
    for (const auto& s : sizes) {
        if (abs(ippGetInteger(x, 0) - s.w) <= 100 && abs(ippGetInteger(y, 0) - s.l) <= 100) return true;
    }
    return false;
}

bool Supported(ipp_attribute_t* a, const Preferences& preferences) {
    const char* name = ippGetName(a);
    bool color = preferences.PrintShade == SHADE_COLOR;
    if (!strcmp(name, "copies"))
        return OneValue(a, IPP_TAG_INTEGER) && ippGetInteger(a, 0) >= 1 && ippGetInteger(a, 0) <= 999;
    if (!strcmp(name, "media"))
        return ippGetCount(a) == 1 && (ippGetValueTag(a) == IPP_TAG_KEYWORD || ippGetValueTag(a) == IPP_TAG_NAME) &&
               MediaSupported(ippGetString(a, 0, nullptr));
    if (!strcmp(name, "media-col")) return MediaColSupported(a);
    if (!strcmp(name, "sides")) return Keyword(a, "one-sided");
    if (!strcmp(name, "print-quality")) return Enum(a, IPP_QUALITY_NORMAL);
    if (!strcmp(name, "orientation-requested")) return Enum(a, IPP_ORIENT_PORTRAIT);
    if (!strcmp(name, "finishings")) return Enum(a, IPP_FINISHINGS_NONE);
    if (!strcmp(name, "print-color-mode"))
        return Keyword(a, "monochrome") || (color && (Keyword(a, "auto") || Keyword(a, "color")));
    if (!strcmp(name, "job-hold-until")) return Keyword(a, "no-hold");
    if (!strcmp(name, "job-sheets")) return Keyword(a, "none");
    if (!strcmp(name, "output-bin")) return Keyword(a, "face-up");
    if (!strcmp(name, "print-content-optimize") || !strcmp(name, "print-rendering-intent")) return Keyword(a, "auto");
    if (!strcmp(name, "number-up")) return OneValue(a, IPP_TAG_INTEGER) && ippGetInteger(a, 0) == 1;
    if (!strcmp(name, "printer-resolution")) {
        ipp_res_t units;
        int y = 0;
        return OneValue(a, IPP_TAG_RESOLUTION) && ippGetResolution(a, 0, &y, &units) == 300 && y == 300 &&
               units == IPP_RES_PER_INCH;
    }
    return false;  // an attribute this printer does not know
}

}  // namespace

bool CheckJobTemplate(ipp_t* request, ipp_t* response, const Preferences& preferences, JobTemplate* job) {
    ipp_attribute_t* fidelityAttribute = ippFindAttribute(request, "ipp-attribute-fidelity", IPP_TAG_BOOLEAN);
    bool fidelity = fidelityAttribute && ippGetBoolean(fidelityAttribute, 0);
    bool unsupported = false;
    for (ipp_attribute_t* a = ippFirstAttribute(request); a; a = ippNextAttribute(request)) {
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) continue;
        if (Supported(a, preferences)) {
            if (!strcmp(ippGetName(a), "copies")) job->copies = ippGetInteger(a, 0);
            continue;
        }
        ipp_attribute_t* copied = ippCopyAttribute(response, a, 0);
        if (copied) ippSetGroupTag(response, &copied, IPP_TAG_UNSUPPORTED_GROUP);
        unsupported = true;
    }
    if (!unsupported) return true;
    if (fidelity) {
        ippSetStatusCode(response, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES);
        ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_TEXT, "status-message", nullptr,
                     "the job asks for what this printer does not do");
        return false;
    }
    ippSetStatusCode(response, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED);
    return true;
}

}  // namespace ipp
