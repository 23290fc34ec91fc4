// The job-template attributes a desktop sends, held against what the
// printer supports: taken, ignored and listed without fidelity, refusing
// the job with it; a value of the wrong syntax is unsupported too.
#include "host/ipp_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs a table of print requests through ipp::CheckJobTemplate, one row per test. A row's `add`
// writes job attributes into a fresh Print-Job request, and small builder functions below spare
// the rows the IPP calls. The test body then compares the verdict, the response's status, the
// attribute named in its unsupported group, and the copies and pages left in the JobTemplate with
// the row's fields. Rows share no state, so a new case needs only a new entry in the table.
struct TemplateCase {
    const char* name;
    std::function<void(ipp_t*)> add;  // the job attributes
    bool fidelity;
    // The check's return value. It can be true while `status` says something was ignored: only a
    // refused row has false here.
    bool accepted;
    ipp_status_t status;
    const char* unsupported;  // the attribute listed unsupported, or ""
    // 0 means that no count was taken, either because none was asked or because the value was
    // unsupported.
    int copies;
    // Rows that leave this out expect no ranges, also those whose page-ranges are ignored or
    // refused.
    bridge::PageRanges pages = {};  // taken from page-ranges
};

class JobTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(JobTemplates, AreTakenIgnoredOrRefused) {
    const TemplateCase& c = GetParam();
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    // Operation attributes come before job attributes in an IPP message, so this is added ahead of
    // the row's own.
    ippAddBoolean(request, IPP_TAG_OPERATION, "ipp-attribute-fidelity", c.fidelity);
    c.add(request);
    // A new response starts with the successful status, so any other status found below was set by
    // the check.
    ipp_t* response = ippNewResponse(request);
    Preferences preferences{};
    ipp::JobTemplate job;
    EXPECT_EQ(ipp::CheckJobTemplate(request, response, preferences, &job), c.accepted);
    EXPECT_EQ(ippGetStatusCode(response), c.status);
    ipp_attribute_t* listed = nullptr;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // The response also carries operation attributes such as its charset, hence the test on
        // the group. The last match wins, so a row can name just one unsupported attribute.
        if (ippGetGroupTag(a) == IPP_TAG_UNSUPPORTED_GROUP) listed = a;
    }
    EXPECT_EQ(listed ? std::string(ippGetName(listed)) : "", c.unsupported);
    EXPECT_EQ(job.copies, c.copies);
    EXPECT_EQ(job.pages, c.pages);
    ippDelete(request);
    ippDelete(response);
}

void Copies(ipp_t* r, int n) {
    ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", n);
}

// The value always goes out as a keyword, whatever syntax `name` calls for: with "copies" it makes
// the wrong-syntax case.
void Keyword(ipp_t* r, const char* name, const char* value) {
    ippAddString(r, IPP_TAG_JOB, IPP_TAG_KEYWORD, name, nullptr, value);
}

void A4MediaCol(ipp_t* r) {
    ipp_t* col = ippNew();
    ipp_t* size = ippNew();
    // Media sizes count in hundredths of a millimetre: 21000 by 29700 is 210 by 297 mm.
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "x-dimension", 21000);
    ippAddInteger(size, IPP_TAG_ZERO, IPP_TAG_INTEGER, "y-dimension", 29700);
    ippAddCollection(col, IPP_TAG_ZERO, "media-size", size);
    ippAddCollection(r, IPP_TAG_JOB, "media-col", col);
    // The request holds its own reference to a collection added to it, so these deletes drop only
    // the builder's.
    ippDelete(size);
    ippDelete(col);
}

// Range i runs from lower[i] to upper[i]. The count comes from `lower`, so `upper` must be at
// least as long.
void PageRanges(ipp_t* r, std::vector<int> lower, std::vector<int> upper) {
    ippAddRanges(r, IPP_TAG_JOB, "page-ranges", static_cast<int>(lower.size()), lower.data(), upper.data());
}

// overrides with one entry for pages 2 to 3 that asks `name` = `value`.
void Override(ipp_t* r, const char* name, const char* value) {
    ipp_t* entry = ippNew();
    ippAddRange(entry, IPP_TAG_ZERO, "pages", 2, 3);
    ippAddString(entry, IPP_TAG_ZERO, IPP_TAG_KEYWORD, name, nullptr, value);
    ippAddCollection(r, IPP_TAG_JOB, "overrides", entry);
    ippDelete(entry);
}

// The last argument turns `name` into the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobTemplates,
    ::testing::Values(
        TemplateCase{"CopiesTaken", [](ipp_t* r) { Copies(r, 3); }, true, true, IPP_STATUS_OK, "", 3},
        TemplateCase{"WhatThePrinterHas",
                     [](ipp_t* r) {
                         // With fidelity on, one unsupported value among these four would refuse
                         // the whole job.
                         Keyword(r, "media", "iso_a4_210x297mm");
                         Keyword(r, "sides", "one-sided");
                         A4MediaCol(r);
                         ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_ENUM, "print-quality", IPP_QUALITY_NORMAL);
                     },
                     true, true, IPP_STATUS_OK, "", 0},
        TemplateCase{"CopiesZero", [](ipp_t* r) { Copies(r, 0); }, false, true, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED,
                     "copies", 0},
        TemplateCase{"CopiesOfTheWrongSyntax", [](ipp_t* r) { Keyword(r, "copies", "two"); }, false, true,
                     IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "copies", 0},
        TemplateCase{"DuplexIgnored", [](ipp_t* r) { Keyword(r, "sides", "two-sided-long-edge"); }, false, true,
                     IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "sides", 0},
        TemplateCase{"DuplexWithFidelityRefused", [](ipp_t* r) { Keyword(r, "sides", "two-sided-long-edge"); }, true,
                     false, IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "sides", 0},
        TemplateCase{"BestQualityIgnored",
                     [](ipp_t* r) { ippAddInteger(r, IPP_TAG_JOB, IPP_TAG_ENUM, "print-quality", IPP_QUALITY_HIGH); },
                     false, true, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "print-quality", 0},
        TemplateCase{"UnknownMedia", [](ipp_t* r) { Keyword(r, "media", "iso_a3_297x420mm"); }, false, true,
                     IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "media", 0},
        TemplateCase{"UnknownAttribute", [](ipp_t* r) { Keyword(r, "x-stapler", "yes"); }, true, false,
                     IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "x-stapler", 0},
        TemplateCase{"PageRangesTaken",
                     [](ipp_t* r) {
                         // Pages 1 to 2 and page 4 alone; a range may begin and end on the same
                         // page.
                         PageRanges(r, {1, 4}, {2, 4});
                     },
                     true,
                     true,
                     IPP_STATUS_OK,
                     "",
                     0,
                     {{1, 2}, {4, 4}}},
        TemplateCase{"PageRangesOverlapping",
                     [](ipp_t* r) {
                         // 1 to 3 and 2 to 5 share pages 2 and 3, so the attribute is ignored as a
                         // whole and no range is kept.
                         PageRanges(r, {1, 2}, {3, 5});
                     },
                     false, true, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "page-ranges", 0},
        TemplateCase{"PageRangesFromZero", [](ipp_t* r) { PageRanges(r, {0}, {2}); }, true, false,
                     IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "page-ranges", 0},
        TemplateCase{"OverrideOfWhatEveryPageGets", [](ipp_t* r) { Override(r, "sides", "one-sided"); }, true, true,
                     IPP_STATUS_OK, "", 0},
        TemplateCase{"OverrideOfWhatThePrinterDoesNot", [](ipp_t* r) { Override(r, "sides", "two-sided-long-edge"); },
                     false, true, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, "overrides", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
