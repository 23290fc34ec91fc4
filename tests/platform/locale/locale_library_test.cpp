// locale.library: the language from the host's settings, the yes/no
// words, and catalogs in their text format.
#include <string>

#include "platform/locale.h"
#include "support/booted_platform.h"
#include "support/host_language.h"

namespace {

// The tests set the host's language variables, write catalog files for a language drawer, and then
// open locales and catalogs through the library's interface. No locale is passed when a catalog is
// opened, so the language set just before decides which drawer is searched. Results are compared
// as Latin-1 bytes, the encoding the library hands out whatever the file held.
class LocaleLibrary : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("locale.library", locale_), nullptr);
    }

    void WriteCatalog(const std::string& language, const std::string& name, const std::string& text) {
        WriteContents("Locale/Catalogs/" + language + "/" + name, text);
    }

    // The locale's language drawer, yes and no words.
    std::string Describe() {
        Locale* locale = locale_->OpenLocale(nullptr);
        if (!locale) return "no locale";
        std::string text = std::string(locale->loc_LanguageName) + " " + locale_->GetLocaleStr(locale, YESSTR) + "/" +
                           locale_->GetLocaleStr(locale, NOSTR);
        // Checked for each locale described: an id without a string gives null, not some other
        // text.
        EXPECT_EQ(locale_->GetLocaleStr(locale, 41), nullptr);
        locale_->CloseLocale(locale);
        return text;
    }

    HostLanguage language_;
    LocaleIFace* locale_ = nullptr;
};

TEST_F(LocaleLibrary, LanguageFollowsTheHostSettings) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // Each row holds LC_ALL, LC_MESSAGES and LANG, where null leaves the variable unset. In the
    // row with an empty LC_ALL, fr_FR comes next and wins over de_DE, which gives "francais
    // Oui/Non".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "english Yes/No"},
        {nullptr, nullptr, "C.UTF-8", "english Yes/No"},
        {nullptr, nullptr, "POSIX", "english Yes/No"},
        {nullptr, nullptr, "de_DE.UTF-8", "deutsch Ja/Nein"},
        {nullptr, nullptr, "de", "deutsch Ja/Nein"},
        {nullptr, "de_AT", "en_US", "deutsch Ja/Nein"},       // LC_MESSAGES before LANG
        {"en_US.UTF-8", "de_DE", "de_DE", "english Yes/No"},  // LC_ALL before both
        {"", "fr_FR", "de_DE", "francais Oui/Non"},           // an empty setting counts as none
        {nullptr, nullptr, "pt_BR", "portugues Sim/N\xE3o"},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja Yes/No"},   // unknown: its code, English words
        {nullptr, nullptr, "../../x", "english Yes/No"},  // never more than one path component
    };
    for (const Case& c : cases) {
        language_.Set(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(Describe(), c.expected) << (c.lang ? c.lang : "(none)");
    }
    // Null asks for the locale of the host's settings, as Describe does; this name gives no locale
    // at all.
    EXPECT_EQ(locale_->OpenLocale("other"), nullptr);
}

TEST_F(LocaleLibrary, CatalogTextsWithEscapesAndEncodings) {
    language_.Set("de_DE.UTF-8");
    // The doubled backslashes reach the file as single ones, so the catalog reader has to resolve
    // those escapes itself. Line ends are mixed on purpose, some with a carriage return and some
    // without.
    WriteCatalog("deutsch", "test.catalog",
                 "# comment\r\n"
                 "\n"
                 "version 2\r\n"
                 "1 \"plain\"\n"
                 "  2   \"tab\\there\\nline \\\"q\\\" back\\\\slash\"  \n"
                 "3 \"K\\0Key\"\n"
                 "4 \"\xC3\xA4\xC3\xB6 \xE2\x82\xAC \xE4\"\n"  // UTF-8 umlauts, a Euro sign, a Latin-1 byte
                 "5 \"\\x41\\x7a\"\n"
                 "6 \"unclosed\n"
                 "7 \"bad \\q escape\"\n"
                 "8 \"trailing\" junk\n"
                 "x9 \"not an id\"\n"
                 "10 \"first\"\n"
                 "10 \"second\"\n");
    const TagItem tags[] = {{OC_Version, 2}, {TAG_DONE, 0}};
    Catalog* catalog = locale_->OpenCatalogA(nullptr, "test.catalog", tags);
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(catalog->cat_Language, "deutsch");
    EXPECT_EQ(catalog->cat_Version, 2);
    // An id the catalog lacks comes back as "(default)", which tells a skipped line from one that
    // was read.
    auto text = [&](LONG id) {
        CONST_STRPTR found = locale_->GetCatalogStr(catalog, id, "(default)");
        return std::string(found);
    };
    EXPECT_EQ(text(1), "plain");
    EXPECT_EQ(text(2), "tab\there\nline \"q\" back\\slash");
    // Entry 3 holds a zero byte, where a std::string made from the pointer would end. It is
    // therefore checked byte by byte: K, the zero, then "Key" from offset 2.
    CONST_STRPTR key = locale_->GetCatalogStr(catalog, 3, nullptr);
    EXPECT_EQ(key[0], 'K');
    EXPECT_EQ(key[1], '\0');
    EXPECT_STREQ(key + 2, "Key");
    // C3 A4 and C3 B6 become the single bytes E4 and F6. The Euro sign has no place in Latin-1 and
    // turns into a question mark, while the lone E4, which is not valid UTF-8, stays as it is.
    EXPECT_EQ(text(4), "\xE4\xF6 ? \xE4");
    EXPECT_EQ(text(5), "Az");
    // A malformed line costs only itself, since ids 5 and 10 around these are still read; 99 is in
    // no line.
    for (LONG skipped : {6, 7, 8, 9, 99}) EXPECT_EQ(text(skipped), "(default)") << skipped;
    // Of two lines with the same id the later one counts.
    EXPECT_EQ(text(10), "second");
    locale_->CloseCatalog(catalog);
    EXPECT_STREQ(locale_->GetCatalogStr(nullptr, 1, "fallback"), "fallback");
    locale_->CloseCatalog(nullptr);
}

TEST_F(LocaleLibrary, CatalogIsFoundOnlyForItsLanguageAndVersion) {
    WriteCatalog("deutsch", "test.catalog", "version 4\n1 \"eins\"\n");
    const TagItem version4[] = {{OC_Version, 4}, {TAG_DONE, 0}};
    const TagItem version5[] = {{OC_Version, 5}, {TAG_DONE, 0}};
    language_.Set("fr_FR");
    // The version would fit here, but the file lies in the German drawer and the language is
    // French.
    EXPECT_EQ(locale_->OpenCatalogA(nullptr, "test.catalog", version4), nullptr);
    language_.Set("de_DE");
    // Now the language fits, but the file says version 4 and 5 is asked for.
    EXPECT_EQ(locale_->OpenCatalogA(nullptr, "test.catalog", version5), nullptr);
    EXPECT_EQ(locale_->OpenCatalogA(nullptr, "missing.catalog", version4), nullptr);
    Catalog* catalog = locale_->OpenCatalogA(nullptr, "TEST.catalog", nullptr);  // names ignore case; any version
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(locale_->GetCatalogStr(catalog, 1, nullptr), "eins");
    locale_->CloseCatalog(catalog);
}

}  // namespace
