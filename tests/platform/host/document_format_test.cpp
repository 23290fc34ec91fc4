// Typing documents by their first bytes, and what each format becomes on
// each printer type: passed, converted by ghostscript's device for it,
// printed as a picture, or refused with the reason.
#include "host/document_format.h"

#include <gtest/gtest.h>

#include "platform/preferences.h"

namespace {

using bridge::DocumentFormat;

// Checks two steps that depend on each other: a document's first bytes are typed as one format,
// then that format and the printer type give a plan. TypeDocument sees only the head, so its
// length matters as well as its bytes. PlanDocument takes the format found and answers with an
// action, a ghostscript device where one is needed, and a reason where the document is refused.
// Both are driven by tables, and the failing row is named by its head, or by its format and
// printer type.
TEST(DocumentFormat, TheFirstBytesTellTheFormat) {
    struct Case {
        // A head built from a plain literal ends at the literal's first NUL, so the PNG row gives
        // only its eight signature bytes. Rows that need the NUL itself pass a length: 13 letters
        // and the NUL make 14 for PWG raster.
        std::string head;
        DocumentFormat format;
    };
    // Some bytes are written in octal because a hex escape takes every hex digit after it: an
    // escape of 9f followed by the letter e would be read as one number, while an octal escape
    // ends after three digits.
    const Case cases[] = {
        {"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", bridge::DOC_PDF},
        {"%!PS-Adobe-3.0\n", bridge::DOC_POSTSCRIPT},
        {"\x04%!PS\n", bridge::DOC_POSTSCRIPT},
        {"\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=POSTSCRIPT\r\n%!PS\n", bridge::DOC_POSTSCRIPT},
        {"\x1b%-12345X@PJL\r\n%!PS\n\x01\x02", bridge::DOC_POSTSCRIPT},
        {"\x1b%-12345X@PJL ENTER LANGUAGE=PCL\r\n\033E\x1b&l0O", bridge::DOC_PCL},
        {"\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\r\n", bridge::DOC_PCL},
        {"\x1b%-12345X@PJL ENTER LANGUAGE=ESCPAGE\r\n", bridge::DOC_UNKNOWN},
        {"\033E\x1b&l0O\x1b*t300R", bridge::DOC_PCL},
        {"\x1b@\x1b(G\x01\x00\x01", bridge::DOC_ESCP2},
        {std::string("RaS2PwgRaster\0", 14), bridge::DOC_PWG_RASTER},
        {"\xff\xd8\xff\xe0\x00\x10JFIF", bridge::DOC_JPEG},
        {"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", bridge::DOC_PNG},
        {"Gr\xc3\xbc\xc3\237e, 20 \xe2\x82\xac\n", bridge::DOC_UTF8_TEXT},
        {"Dear Anna,\r\n\tthe meeting\f\x1b[1mmoved\x1b[0m\n", bridge::DOC_PLAIN_TEXT},
        {"Gr\xfc\337e\n", bridge::DOC_PLAIN_TEXT},     // Latin-1
        {"Gr\xc3\xbc\xfc\n", bridge::DOC_PLAIN_TEXT},  // a Latin-1 byte beside UTF-8
        {std::string("text\0with a NUL", 15), bridge::DOC_UNKNOWN},
        {"\x1b*rB binary", bridge::DOC_UNKNOWN},
        {"", bridge::DOC_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge::TypeDocument(c.head), c.format) << c.head;
}

// A UTF-8 sequence cut by the end of a full head still counts as one.
TEST(DocumentFormat, AFullHeadMayEndWithinAUtf8Sequence) {
    // One byte short of a full head, so that the lone lead byte added next is its last one. Only
    // at that length can the byte that completes the sequence lie beyond what was read.
    std::string head(bridge::kDocumentHead - 1, 'a');
    EXPECT_EQ(bridge::TypeDocument(head + "\xc3"), bridge::DOC_UTF8_TEXT);
    EXPECT_EQ(bridge::TypeDocument("short \xc3"), bridge::DOC_PLAIN_TEXT);  // the whole document: a Latin-1 byte
}

TEST(DocumentFormat, EachFormatOnEachPrinterTypeIsPassedConvertedOrRefused) {
    struct Case {
        DocumentFormat format;
        UBYTE type;
        bridge::DocumentAction action;
        // Null unless ghostscript converts the document. EXPECT_STREQ takes two null pointers as
        // equal and a null against a name as different, so rows without a device need no case of
        // their own.
        const char* device;
    };
    const Case cases[] = {
        {bridge::DOC_PDF, PT_GENERIC, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_PDF, PT_POSTSCRIPT, bridge::DOC_GHOSTSCRIPT, "ps2write"},
        {bridge::DOC_PDF, PT_PCL, bridge::DOC_GHOSTSCRIPT, "ljet4"},
        {bridge::DOC_PDF, PT_ESCP2, bridge::DOC_GHOSTSCRIPT, "stcolor"},
        {bridge::DOC_POSTSCRIPT, PT_GENERIC, bridge::DOC_AS_GIVEN, nullptr},
        {bridge::DOC_POSTSCRIPT, PT_POSTSCRIPT, bridge::DOC_PASS, nullptr},
        {bridge::DOC_POSTSCRIPT, PT_PCL, bridge::DOC_GHOSTSCRIPT, "ljet4"},
        {bridge::DOC_POSTSCRIPT, PT_ESCP2, bridge::DOC_GHOSTSCRIPT, "stcolor"},
        {bridge::DOC_PCL, PT_GENERIC, bridge::DOC_AS_GIVEN, nullptr},
        {bridge::DOC_PCL, PT_PCL, bridge::DOC_PASS, nullptr},
        {bridge::DOC_PCL, PT_POSTSCRIPT, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_PCL, PT_ESCP2, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_ESCP2, PT_ESCP2, bridge::DOC_PASS, nullptr},
        {bridge::DOC_ESCP2, PT_PCL, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_JPEG, PT_GENERIC, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_JPEG, PT_ESCP2, bridge::DOC_PICTURE, nullptr},
        {bridge::DOC_PNG, PT_POSTSCRIPT, bridge::DOC_PICTURE, nullptr},
        {bridge::DOC_PWG_RASTER, PT_POSTSCRIPT, bridge::DOC_RASTER, nullptr},
        {bridge::DOC_PWG_RASTER, PT_GENERIC, bridge::DOC_REFUSE, nullptr},
        {bridge::DOC_UTF8_TEXT, PT_GENERIC, bridge::DOC_TEXT, nullptr},
        {bridge::DOC_UTF8_TEXT, PT_POSTSCRIPT, bridge::DOC_TYPESET, nullptr},
        {bridge::DOC_PLAIN_TEXT, PT_PCL, bridge::DOC_TEXT, nullptr},
        {bridge::DOC_UNKNOWN, PT_POSTSCRIPT, bridge::DOC_AS_GIVEN, nullptr},
    };
    for (const Case& c : cases) {
        bridge::DocumentPlan plan = bridge::PlanDocument(c.format, c.type);
        // The type is cast to int because a UBYTE would be streamed as a character.
        EXPECT_EQ(plan.action, c.action) << c.format << " on " << int(c.type);
        EXPECT_STREQ(plan.device, c.device) << c.format << " on " << int(c.type);
        // A reason is there exactly when the plan refuses; a reason beside any other action fails
        // here too.
        EXPECT_EQ(plan.refusal.empty(), c.action != bridge::DOC_REFUSE) << c.format << " on " << int(c.type);
    }
    // The wording is compared whole, since it has to name both the format and the printer type.
    EXPECT_EQ(bridge::PlanDocument(bridge::DOC_PDF, PT_GENERIC).refusal,
              "PDF cannot be printed on the generic printer of the printer preferences");
    EXPECT_EQ(bridge::PlanDocument(bridge::DOC_PCL, PT_POSTSCRIPT).refusal,
              "PCL cannot be printed on the PostScript printer of the printer preferences");
}

}  // namespace
