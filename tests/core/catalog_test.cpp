// The message catalog: built-in texts, a catalog in the user's language
// overriding some of them, and the locale's yes/no words.
#include "core/catalog.h"

#include <cstring>
#include <string>

#include "core/libraries.h"
#include "support/booted_platform.h"
#include "support/host_language.h"

namespace {

// Runs OpenMessages and CloseMessages against a booted platform and compares what GetString and
// yesNoText give afterwards. Tests choose the host language and write the catalog file before they
// call OpenMessages, since that call picks the catalog. The fixture opens locale.library first and
// closes the messages before the platform goes down.
class MessageCatalog : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the library would be opened on a platform that did not boot.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("locale.library", ILocale), nullptr);
    }
    void TearDown() override {
        // Some tests have already closed the messages themselves, so CloseMessages must bear a
        // second call.
        CloseMessages();
        BootedPlatform::TearDown();
    }

    void WriteCatalog(const std::string& language, const std::string& text) {
        // The drawer carries the locale's own language name, such as "deutsch" for de_DE, not the
        // host's code.
        WriteContents("Locale/Catalogs/" + language + "/spoolsteward.catalog", text);
    }

    HostLanguage language_;
};

// The label of a menu entry: what follows its key and the NUL.
std::string Label(CONST_STRPTR entry) {
    // In "?\0About ..." the offset 2 skips '?' and the NUL. The entry must not be null, and an
    // item without a key still needs a filler byte in front of its NUL.
    return entry + 2;
}

TEST_F(MessageCatalog, BuiltInTextsServeWithoutACatalog) {
    language_.Set("de_DE.UTF-8");  // no catalog installed
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_OUT_OF_MEMORY), "Out of memory");
    EXPECT_STREQ(GetString(0), "Commodity error");
    EXPECT_STREQ(GetString(MSG_WINDOW_TITLE), "Spoolsteward: Hotkey = <%s>");
    EXPECT_STREQ(GetString(67), "Warning: You're going to loose all data!\nAre you sure?");
    // GetString hands out the format unconverted, so "%%" is still doubled here.
    EXPECT_STREQ(GetString(82), "Copying '%s' ... %ld%%");
    CONST_STRPTR about = GetString(MSG_ITEM_ABOUT);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about[0], '?');
    EXPECT_EQ(Label(about), "About ...");
    CONST_STRPTR locked = GetString(MSG_ITEM_LOCKED);
    EXPECT_EQ(locked[0], ' ');  // no command key
    EXPECT_EQ(Label(locked), "Locked");
    EXPECT_EQ(Label(GetString(83)), "PrinterPrefs ...");
    EXPECT_STREQ(GetString(MSG_SPOOL_FAILED), "Spooling '%s' failed");
    EXPECT_STREQ(GetString(MSG_PRINT_FAILED), "Printing '%s' failed at %s");
    EXPECT_STREQ(GetString(MSG_DATA_NOT_TAKEN), "the device did not take all of the data");
    EXPECT_STREQ(GetString(MSG_PATH_TOO_LONG), "Path too long:\n%s");
    EXPECT_STREQ(GetString(MSG_BUFFER_TOO_LARGE), "BUFFERSIZE is larger than its limit of %ld bytes");
    // Gaps in the numbering and numbers beyond either end give null, which a caller must expect.
    for (LONG none : {3, 4, 22, 24, 33, 39, 43, 44, 45, 50, 59, 63, 78, MSG_LAST + 1, -1}) {
        EXPECT_EQ(GetString(none), nullptr) << none;
    }
}

TEST_F(MessageCatalog, WorksBeforeOpeningAndAfterClosing) {
    // Nothing has been opened yet, so the built-in texts need no set-up.
    EXPECT_STREQ(GetString(MSG_QUEUE_NOT_EMPTY), "Print queue not empty");
    language_.Set("de_DE.UTF-8");
    WriteCatalog("deutsch", "version 4\n54 \"Warteschlange nicht leer\"\n");
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_QUEUE_NOT_EMPTY), "Warteschlange nicht leer");
    CloseMessages();
    EXPECT_STREQ(GetString(MSG_QUEUE_NOT_EMPTY), "Print queue not empty");
}

TEST_F(MessageCatalog, ACatalogEntryOverridesItsBuiltInText) {
    language_.Set("de_DE.UTF-8");
    // "\\0" reaches the file as a backslash and a zero, which become the NUL behind the menu key.
    // The literal is split after \x9C because the 'b' that follows is a hex digit and would join
    // the escape.
    WriteCatalog("deutsch",
                 "# German\n"
                 "version 4\n"
                 "47 \"Kein Speicher mehr\"\n"
                 "21 \"?\\0\xC3\x9C"
                 "ber ...\"\n"  // UTF-8 in the file, ISO-8859-1 in the text
                 "44 \"filled in\"\n");
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_OUT_OF_MEMORY), "Kein Speicher mehr");
    EXPECT_EQ(Label(GetString(MSG_ITEM_ABOUT)),
              "\xDC"
              "ber ...");
    // Number 44 has no built-in text, yet a catalog may supply one.
    EXPECT_STREQ(GetString(44), "filled in");
    EXPECT_STREQ(GetString(MSG_NO_SPOOLDRAWER), "Cannot access SPOOLDRAWER");  // not in the catalog
    // These words come from the locale; the catalog above has no entry for them.
    EXPECT_STREQ(yesNoText, "Ja|Nein");
}

TEST_F(MessageCatalog, WithoutLocaleLibraryTheBuiltInsServe) {
    language_.Set("de_DE.UTF-8");
    WriteCatalog("deutsch", "version 4\n47 \"Kein Speicher mehr\"\n");
    LocaleIFace* locale = ILocale;
    ILocale = nullptr;
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_OUT_OF_MEMORY), "Out of memory");
    EXPECT_STREQ(yesNoText, "Yes|No");
    CloseMessages();
    // Put back only after CloseMessages, so that messages opened without the library are also
    // closed without it.
    ILocale = locale;
}

TEST_F(MessageCatalog, ACatalogOfAnotherVersionIsNotUsed) {
    language_.Set("de_DE.UTF-8");
    // Only the version differs from a catalog that is accepted.
    WriteCatalog("deutsch", "version 3\n47 \"Kein Speicher mehr\"\n");
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_OUT_OF_MEMORY), "Out of memory");
}

TEST_F(MessageCatalog, EnglishNeedsNoCatalog) {
    language_.Set("en_GB.UTF-8");
    // A valid catalog, so its text would show if English were looked up.
    WriteCatalog("english", "version 4\n47 \"never read\"\n");
    OpenMessages();
    EXPECT_STREQ(GetString(MSG_OUT_OF_MEMORY), "Out of memory");
    EXPECT_STREQ(yesNoText, "Yes|No");
}

}  // namespace
