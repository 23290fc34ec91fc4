// Checking job-template attributes (ipp_template.h).
#include "host/ipp_template.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/ipp_printer.h"

namespace ipp {

namespace {

// Judges each job attribute of an IPP request against what the printer can do and sorts it into
// taken or unsupported. CheckJobTemplate walks the request and asks Supported, which picks a rule
// by the attribute's name; for overrides, OverridesSupported calls back into Supported for the
// members of an entry. The helpers test count and value tag before they read a value, so wrong
// syntax ends as unsupported. Taken copies and page ranges land in the JobTemplate, while
// unsupported attributes are copied into the answer, whose status tells the client.
bool OneValue(ipp_attribute_t* a, ipp_tag_t tag) {
    return ippGetCount(a) == 1 && ippGetValueTag(a) == tag;
}

// Both tags carry a plain string, so a client that sends the value as a name passes too. The tag
// is tested first because ippGetString gives null for a value that is no string, and strcmp must
// not see that.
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
    // Both are looked up as integers, so a size given as ranges finds no dimension here and is
    // unsupported.
    if (!x || !y) return false;
    // In hundredths of a millimetre, short edge first: A4, US Letter and US Legal.
    const struct { int w, l; } sizes[] = {{21000, 29700}, {21590, 27940}, {21590, 35560}};
    for (const auto& s : sizes) {
        // 21050 by 29650 passes as A4, being 50 off on each side; 29700 by 21000 matches nothing,
        // for the sides are not swapped.
        if (abs(ippGetInteger(x, 0) - s.w) <= 100 && abs(ippGetInteger(y, 0) - s.l) <= 100) return true;
    }
    return false;
}

// Ranges of pages from 1 up, ascending and apart: what ghostscript's
// page list and the raster's pages can follow.
bool ReadPageRanges(ipp_attribute_t* a, bridge::PageRanges* pages) {
    if (ippGetValueTag(a) != IPP_TAG_RANGE || ippGetCount(a) < 1) return false;
    // Collected apart and handed over only at the end, so a refused list leaves the caller's pages
    // as they were.
    bridge::PageRanges ranges;
    for (int i = 0; i < ippGetCount(a); ++i) {
        int upper = 0;
        int lower = ippGetRange(a, i, &upper);
        // 1-3,4-6 passes, since ranges may touch; 1-3,3-5 fails because 3 <= 3. Testing lower < 1
        // first keeps a negative number from reaching the unsigned cast.
        if (lower < 1 || upper < lower || (!ranges.empty() && static_cast<ULONG>(lower) <= ranges.back().second))
            return false;
        ranges.emplace_back(lower, upper);
    }
    *pages = ranges;
    return true;
}

// Declared ahead because Supported and OverridesSupported call each other.
bool Supported(ipp_attribute_t* a, const Preferences& preferences);

// Each entry names its pages or documents and asks only what the printer
// does with every page anyway (copies are the job's, not a page's).
bool OverridesSupported(ipp_attribute_t* a, const Preferences& preferences) {
    if (ippGetValueTag(a) != IPP_TAG_BEGIN_COLLECTION) return false;
    for (int i = 0; i < ippGetCount(a); ++i) {
        ipp_t* entry = ippGetCollection(a, i);
        bool chosen = false;
        for (ipp_attribute_t* m = ippFirstAttribute(entry); m; m = ippNextAttribute(entry)) {
            const char* name = ippGetName(m);
            if (!name) return false;
            if (!strcmp(name, "pages") || !strcmp(name, "document-numbers")) {
                bridge::PageRanges ranges;
                // Only the syntax matters here: the ranges are dropped, as the entry may ask
                // nothing that differs from page to page.
                if (!ReadPageRanges(m, &ranges)) return false;
                chosen = true;
            } else if (!strcmp(name, "copies") || !strcmp(name, "overrides") || !Supported(m, preferences)) {
                // Naming overrides here stops an entry from nesting further ones, which keeps the
                // recursion through Supported one level deep.
                return false;
            }
        }
        // Pages 2-4 with one-sided passes; one-sided alone does not, nor does an empty entry.
        if (!chosen) return false;
    }
    return true;
}

// The name must not be null, as strcmp reads it at once; both callers test that first.
bool Supported(ipp_attribute_t* a, const Preferences& preferences) {
    const char* name = ippGetName(a);
    if (!strcmp(name, "page-ranges")) {
        bridge::PageRanges ranges;
        return ReadPageRanges(a, &ranges);
    }
    if (!strcmp(name, "overrides")) return OverridesSupported(a, preferences);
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
        // The order counts: ippGetResolution fills y and units, which the later tests of the same
        // expression read.
        return OneValue(a, IPP_TAG_RESOLUTION) && ippGetResolution(a, 0, &y, &units) == 300 && y == 300 &&
               units == IPP_RES_PER_INCH;
    }
    return false;  // an attribute this printer does not know
}

}  // namespace

bool CheckJobTemplate(ipp_t* request, ipp_t* response, const Preferences& preferences, JobTemplate* job) {
    // Looked up before the loop, because ippFindAttribute moves the same cursor in the request
    // that ippNextAttribute walks with.
    ipp_attribute_t* fidelityAttribute = ippFindAttribute(request, "ipp-attribute-fidelity", IPP_TAG_BOOLEAN);
    bool fidelity = fidelityAttribute && ippGetBoolean(fidelityAttribute, 0);
    bool unsupported = false;
    for (ipp_attribute_t* a = ippFirstAttribute(request); a; a = ippNextAttribute(request)) {
        // Skips the operation attributes and the nameless separators between groups.
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) continue;
        if (Supported(a, preferences)) {
            // Supported has already held the value to 1 to 999, so a 0 in the JobTemplate still
            // means that none was asked.
            if (!strcmp(ippGetName(a), "copies")) job->copies = ippGetInteger(a, 0);
            if (!strcmp(ippGetName(a), "page-ranges")) ReadPageRanges(a, &job->pages);
            continue;
        }
        // The copy keeps the job group of its source, so it has to be moved to the unsupported
        // group. If copying fails, the attribute goes unlisted but still counts for the status.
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

void IgnorePageRanges(const bridge::PageRanges& pages, ipp_t* response) {
    std::vector<int> lower, upper;
    for (const auto& range : pages) {
        lower.push_back(static_cast<int>(range.first));
        upper.push_back(static_cast<int>(range.second));
    }
    // No ranges were asked for, so nothing was ignored and the answer stays untouched.
    if (lower.empty()) return;
    ippAddRanges(response, IPP_TAG_UNSUPPORTED_GROUP, "page-ranges", static_cast<int>(lower.size()), lower.data(),
                 upper.data());
    // Only a plain OK is changed, so a status set earlier, such as an error, survives.
    if (ippGetStatusCode(response) == IPP_STATUS_OK) ippSetStatusCode(response, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED);
}

}  // namespace ipp
