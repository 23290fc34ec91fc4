// The IPP printer's document formats: each MIME type names the format the
// bridge types and plans, and the printer lists exactly the formats its
// printer type prints.
#include "host/ipp_formats.h"

#include <gtest/gtest.h>

#include "platform/preferences.h"

namespace {

// Ties MIME types to the bridge's formats in both directions: a client's declared type is turned
// into a format, and a printer type is turned into the list of MIME types it accepts. Upper case
// and parameters such as a charset do not hinder the match.
TEST(IppFormats, MimeTypesNameTheirFormat) {
    struct Case {
        const char* mimeType;
        // Needed beside the format, because application/octet-stream and an unsupported type both
        // leave DOC_UNKNOWN: the first is to be typed by its content, the second is not known at
        // all.
        ipp::Declared declared;
        bridge::DocumentFormat format;
    } cases[] = {
        {"application/pdf", ipp::Declared::Format, bridge::DOC_PDF},
        {"application/postscript", ipp::Declared::Format, bridge::DOC_POSTSCRIPT},
        {"application/vnd.hp-pcl", ipp::Declared::Format, bridge::DOC_PCL},
        {"image/pwg-raster", ipp::Declared::Format, bridge::DOC_PWG_RASTER},
        {"IMAGE/JPEG", ipp::Declared::Format, bridge::DOC_JPEG},
        {"image/png", ipp::Declared::Format, bridge::DOC_PNG},
        {"text/plain; charset=utf-8", ipp::Declared::Format, bridge::DOC_UTF8_TEXT},
        {"application/octet-stream", ipp::Declared::ByContent, bridge::DOC_UNKNOWN},
        {"image/urf", ipp::Declared::Unknown, bridge::DOC_UNKNOWN},
        {"", ipp::Declared::Unknown, bridge::DOC_UNKNOWN},
    };
    for (const Case& c : cases) {
        bridge::DocumentFormat format = bridge::DOC_UNKNOWN;
        EXPECT_EQ(ipp::FormatOfMimeType(c.mimeType, &format), c.declared) << c.mimeType;
        EXPECT_EQ(format, c.format) << c.mimeType;
    }
}

// The vectors are compared whole, so the order counts as well as the members.
TEST(IppFormats, TheSupportedAreThoseThePrinterTypePrints) {
    EXPECT_EQ(ipp::SupportedFormats(PT_POSTSCRIPT),
              (std::vector<std::string>{"application/pdf", "application/postscript", "image/pwg-raster", "image/jpeg",
                                        "image/png", "text/plain", "application/octet-stream"}));
    EXPECT_EQ(ipp::SupportedFormats(PT_PCL),
              (std::vector<std::string>{"application/pdf", "application/postscript", "application/vnd.hp-pcl",
                                        "image/pwg-raster", "image/jpeg", "image/png", "text/plain",
                                        "application/octet-stream"}));
    // PDF, PWG raster, JPEG and PNG are missing because planning refuses them on the generic
    // printer; likewise PCL is missing from the PostScript list above.
    EXPECT_EQ(ipp::SupportedFormats(PT_GENERIC),
              (std::vector<std::string>{"application/postscript", "application/vnd.hp-pcl", "text/plain",
                                        "application/octet-stream"}));
}

}  // namespace
