// The Workbench start: the tool types of the program's icon read as its
// options, with the shell's template and rules, and WINDOW's console.
#include "core/arg_reader.h"

#include <functional>

#include "core/settings.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"
#include "support/program_icon.h"

namespace {

// Runs ReadArguments on icons written to T: and checks the settings that come out. SetUp opens the
// libraries and presets the defaults before it points the reader at the shared template and
// settings array. A test then writes an icon, hands over a startup message for it, and looks at
// the settings and the reader. FreeArguments comes between two reads on the same reader, and
// TearDown calls it while the libraries are still open.
class ArgReaderTest : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(OpenLibraries());
        PresetSettings();
        reader_.argTemplate = settingsTemplate;
        reader_.options = settings;
    }
    void TearDown() override {
        FreeArguments(&reader_);
        CloseLibraries();
        BootedPlatform::TearDown();
    }

    // Returns what ReadArguments returns: 0 for success, otherwise a DOS error such as
    // ERROR_BAD_NUMBER. The startup object ends with this call, so later checks can use only the
    // reader and the settings, not the message.
    LONG ReadIcon(const std::vector<std::string>& toolTypes) {
        ProgramIcon::Write("T:", "Spoolsteward", toolTypes);
        ProgramIcon::Startup startup("T:", "Spoolsteward");
        return ReadArguments(startup.message(), &reader_);
    }

    ProgramGlobals globals_;
    ArgReader reader_{};
};

// Maps a null setting to "(none)", because a std::string must not be built from a null pointer.
std::string Text(LONG slot) {
    CONST_STRPTR text = SettingText(slot);
    return text ? text : "(none)";
}

struct ToolTypeCase {
    const char* what;
    std::vector<std::string> toolTypes;
    // Option values live in the shared settings; the reader is passed for windowSpec and window.
    std::function<void(const ArgReader&)> check;
};

TEST_F(ArgReaderTest, ToolTypesAreTheOptions) {
    const ToolTypeCase cases[] = {
        {"a text", {"PUBSCREEN=Workbench"}, [](const ArgReader&) { EXPECT_EQ(Text(OPT_PUBSCREEN), "Workbench"); }},
        {"switched off", {"(PUBSCREEN=Workbench)"}, [](const ArgReader&) { EXPECT_EQ(Text(OPT_PUBSCREEN), "(none)"); }},
        {"the later wins",
         {"BUFFERSIZE=8192", "BUFFERSIZE=16384"},
         [](const ArgReader&) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the next line from
             // dereferencing null.
             ASSERT_NE(SettingNumber(OPT_BUFFERSIZE), nullptr);
             EXPECT_EQ(*SettingNumber(OPT_BUFFERSIZE), 16384);
         }},
        {"a switch", {"APPMENU"}, [](const ArgReader&) { EXPECT_TRUE(SettingOn(OPT_APPMENU)); }},
        {"a switch off", {"(APPMENU)"}, [](const ArgReader&) { EXPECT_FALSE(SettingOn(OPT_APPMENU)); }},
        {"an alias and a toggle",
         {"ENUM", "CHKSTATE=NO", "WX=40"},
         [](const ArgReader&) {
             // ENUM fills the FULLNAME slot and WX the WINDOWX slot. CHKSTATE is on by default, so
             // NO has to turn it off.
             EXPECT_TRUE(SettingOn(OPT_FULLNAME));
             EXPECT_FALSE(SettingOn(OPT_CHKSTATE));
             EXPECT_EQ(*SettingNumber(OPT_WINDOWX), 40);
         }},
        {"WINDOW",
         {"WINDOW"},
         [](const ArgReader& reader) {
             EXPECT_STREQ(reader.windowSpec, "CON:");
             EXPECT_NE(reader.window, ZERO);
             EXPECT_EQ(IDOS->Output(), reader.window);
         }},
        {"WINDOW with its console",
         {"WINDOW=CON:0/0/640/200/Output"},
         [](const ArgReader& reader) {
             EXPECT_STREQ(reader.windowSpec, "CON:0/0/640/200/Output");
             EXPECT_EQ(IDOS->Input(), reader.window);
         }},
        {"WINDOW=", {"WINDOW="}, [](const ArgReader& reader) { EXPECT_STREQ(reader.windowSpec, "CON:"); }},
        {"(WINDOW)", {"(WINDOW)"}, [](const ArgReader& reader) { EXPECT_EQ(reader.windowSpec, nullptr); }},
        {"a value with '=' and blanks",
         {"CX_POPKEY=ctrl ="},
         [](const ArgReader&) { EXPECT_EQ(Text(OPT_CX_POPKEY), "ctrl ="); }},
        {"a value quoted already",
         {"CX_POPKEY=\"ctrl alt s\""},
         [](const ArgReader&) { EXPECT_EQ(Text(OPT_CX_POPKEY), "ctrl alt s"); }},
        {"names that are no options",
         {"DONOTWAIT", "TOOLPRI=3", "STARTPRI=1"},
         [](const ArgReader& reader) {
             // Names outside the template are skipped without an error and the defaults stay.
             EXPECT_EQ(Text(OPT_CX_POPKEY), "shift alt p");
             EXPECT_TRUE(SettingOn(OPT_CX_POPUP));
             EXPECT_EQ(reader.windowSpec, nullptr);
         }},
        {"no tool types", {}, [](const ArgReader&) { EXPECT_EQ(Text(OPT_APPICON), "ACTIVE"); }},
    };
    BPTR input = IDOS->Input();
    BPTR output = IDOS->Output();
    for (const ToolTypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, PUBSCREEN=Workbench from the first case could still fill its slot when the
        // second expects none.
        PresetSettings();
        ASSERT_EQ(ReadIcon(c.toolTypes), 0);
        c.check(reader_);
        // Has to follow the check, since the WINDOW cases expect their console to be the current
        // stream.
        FreeArguments(&reader_);
        EXPECT_EQ(IDOS->Input(), input);  // the console gives the old streams back
        EXPECT_EQ(IDOS->Output(), output);
    }
}

TEST_F(ArgReaderTest, ABadToolTypeIsTheShellsError) {
    EXPECT_EQ(ReadIcon({"BUFFERSIZE=lots"}), ERROR_BAD_NUMBER);
    FreeArguments(&reader_);
    // The unknown name is passed over; the error comes from PUBSCREEN, which lacks the value its
    // keyword needs.
    EXPECT_EQ(ReadIcon({"NOSUCHOPTION=1", "PUBSCREEN"}), ERROR_KEY_NEEDS_ARG);
}

TEST_F(ArgReaderTest, AMissingIconLeavesTheDefaults) {
    // No icon is written under this name, yet the read below still succeeds with 0.
    ProgramIcon::Startup startup("T:", "Nothing");
    ASSERT_EQ(ReadArguments(startup.message(), &reader_), 0);
    EXPECT_EQ(Text(OPT_POPWINDOW), "NEVER");
}

}  // namespace
