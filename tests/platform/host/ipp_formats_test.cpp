// The IPP printer's document formats: data is typed by its first bytes,
// each language prints only on the printer type that speaks it (text on
// every type), and the supported formats are those that print.
#include "host/ipp_formats.h"

#include <gtest/gtest.h>

#include "platform/preferences.h"

namespace {

struct TypingCase {
    const char* name;
    std::string head;
    ipp::Language language;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, NamesTheLanguageOfTheFirstBytes) {
    EXPECT_EQ(ipp::TypeByContent(GetParam().head), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Cases, Typing,
                         ::testing::Values(TypingCase{"PostScript", "%!PS-Adobe-3.0\n", ipp::Language::PostScript},
                                           TypingCase{"PjlPostScript",
                                                      "\x1b%-12345X@PJL ENTER LANGUAGE = POSTSCRIPT\n%!",
                                                      ipp::Language::PostScript},
                                           TypingCase{"PjlPcl",
                                                      "\x1b%-12345X@PJL ENTER LANGUAGE=PCL\n\x1b"
                                                      "E",
                                                      ipp::Language::Pcl},
                                           TypingCase{"Pcl",
                                                      "\x1b"
                                                      "E\x1b&l0O",
                                                      ipp::Language::Pcl},
                                           TypingCase{"EscP2", "\x1b@\x1b(G\x01\x00\x01", ipp::Language::EscP2},
                                           TypingCase{"Pdf", "%PDF-1.7\n", ipp::Language::Pdf},
                                           TypingCase{"Jpeg", "\xff\xd8\xff\xe0", ipp::Language::Picture},
                                           TypingCase{"Utf8Text",
                                                      "Gr\xc3\xbc\xc3\x9f"
                                                      "e\r\n\tok\f",
                                                      ipp::Language::Text},
                                           TypingCase{"Latin1IsNoUtf8",
                                                      "Gr\xfc\xdf"
                                                      "e",
                                                      ipp::Language::Unknown},
                                           TypingCase{"Binary", std::string("\x00\x01\x02", 3), ipp::Language::Unknown},
                                           TypingCase{"Empty", "", ipp::Language::Unknown}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routes, EachLanguageToItsPrinterAndTextToEvery) {
    EXPECT_EQ(ipp::RouteOf(ipp::Language::PostScript, PT_POSTSCRIPT), ipp::Route::Raw);
    EXPECT_EQ(ipp::RouteOf(ipp::Language::PostScript, PT_PCL), ipp::Route::Refused);
    EXPECT_EQ(ipp::RouteOf(ipp::Language::Pcl, PT_PCL), ipp::Route::Raw);
    EXPECT_EQ(ipp::RouteOf(ipp::Language::EscP2, PT_ESCP2), ipp::Route::Raw);
    EXPECT_EQ(ipp::RouteOf(ipp::Language::Pdf, PT_POSTSCRIPT), ipp::Route::Refused);
    for (UBYTE type : {PT_GENERIC, PT_POSTSCRIPT, PT_PCL, PT_ESCP2})
        EXPECT_EQ(ipp::RouteOf(ipp::Language::Text, type), ipp::Route::Text);
    EXPECT_EQ(ipp::SupportedFormats(PT_POSTSCRIPT),
              (std::vector<std::string>{"application/postscript", "text/plain", "application/octet-stream"}));
    EXPECT_EQ(ipp::SupportedFormats(PT_GENERIC), (std::vector<std::string>{"text/plain", "application/octet-stream"}));
    EXPECT_EQ(ipp::LanguageOfFormat("TEXT/PLAIN; charset=utf-8"), ipp::Language::Text);
}

}  // namespace
