// Save: every setting into the program's icon in template order, in the
// form a Workbench start reads back unchanged.
#include "workbench/save_settings.h"

#include "core/arg_reader.h"
#include "core/build_tool_types.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"
#include "support/program_icon.h"
#include "support/program_workbench_fixture.h"
#include "ui/status_gauge.h"

namespace {

// In a test the program is the test's own task: its icon is PROGDIR:test.
constexpr const char* kIcon = "PROGDIR:test";

// Works on the program's icon without running its main loop: SaveSettings writes the tool types,
// and ReadIcon reads them back the way a Workbench start does. Settings and reader are shared by
// the steps of a test, so their order decides what gets saved.
class SaveSettingsTest : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        ASSERT_TRUE(OpenLibraries());
        PresetSettings();
    }
    void TearDown() override {
        // What the reader holds is released while the libraries are still open.
        FreeArguments(&reader_);
        CloseLibraries();
        BootedPlatform::TearDown();
    }

    // A Workbench start's reading of the program's icon.
    void ReadIcon() {
        FreeArguments(&reader_);
        // Options that are absent from the icon must hold their defaults, not what an earlier read
        // left behind, so the presets are restored before each read.
        PresetSettings();
        // The template and the array belong together: the position of an option in the template is
        // its index in settings.
        reader_.argTemplate = settingsTemplate;
        reader_.options = settings;
        ProgramIcon::Startup startup("PROGDIR:", "test");
        ASSERT_EQ(ReadArguments(startup.message(), &reader_), 0);
        // Reading only fills the settings array. These two steps derive the values in force, such
        // as bufferSize, windowTop and iconLeft, and bring numbers into their range.
        ApplyNumberSettings();
        ApplyPositionSettings();
    }

    // Declared ahead of the reader, so it is destroyed after it.
    ProgramGlobals globals_;
    // Starts out zeroed, because FreeArguments is called on it before the first read as well as
    // after.
    ArgReader reader_{};
};

// A tool type in parentheses is switched off and keeps only the option's name in the icon: "=?"
// marks one that takes a value, a bare name a switch. The entries stand in the order of the OPT_
// numbers, which is what lets tests index a saved icon by them.
const std::vector<std::string> kDefaults = {"CX_POPUP=YES",      "CX_POPKEY=shift alt p",
                                            "(CX_PRIORITY=?)",   "PRINTERPREFS=Sys:Prefs/Printer",
                                            "(FULLNAME)",        "(NODRAGNJ)",
                                            "BUFFERSIZE=4096",   "SPOOLPRI=0",
                                            "PATCH=YES",         "CHECKPRINTERSTATE=YES",
                                            "(SAFEREMOVE)",      "(COPYDUPLICATES)",
                                            "ICONIFYGADGET=YES", "(CONFIGFILE=?)",
                                            "(PUBSCREEN=?)",     "(SAVEDRAWER=?)",
                                            "(PRINTDRAWER=?)",   "SPOOLDRAWER=T:spool",
                                            "DATEFMT=DOS",       "(DELCOM=?)",
                                            "PAUSED=NO",         "(AUTOFORMFEED)",
                                            "(PRINTCOUNT=?)",    "(APPMENU)",
                                            "POPWINDOW=NEVER",   "APPICON=ACTIVE",
                                            "(APPICONNAME=?)",   "(FASTPAR)",
                                            "CREATEICONS=NO",    "(IGNORETASK=?)",
                                            "(PRINTDELAY=?)",    "(TIMEOUT=?)",
                                            "WINDOWX=0",         "WINDOWY=-1",
                                            "WINHEIGHT=0",       "(ICONX=?)",
                                            "(ICONY=?)",         "(DEVICEWEDGE=?)",
                                            "(UNITWEDGE=?)",     "(DEVICETYPE=?)",
                                            "(UNIT=?)",          "(DEVICE=?)"};

// Puts the entries that don't belong to the template in front of the defaults; front is a copy, so
// it can be extended and returned.
std::vector<std::string> Saved(std::vector<std::string> front) {
    front.insert(front.end(), kDefaults.begin(), kDefaults.end());
    return front;
}

TEST_F(SaveSettingsTest, WritesEveryOptionInTemplateOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        void (*change)();
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"all defaults", {}, [] {}, Saved({"DONOTWAIT"})},
        {"the priorities kept, the window dropped",
         {"WINDOW=CON:0/0/640/200/Output", "TOOLPRI=3", "PUBSCREEN=Work", "startpri=5", "DONOTWAIT"},
         [] {},
         Saved({"DONOTWAIT", "TOOLPRI=3", "startpri=5"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The icon is written but not read, so the settings saved below are the presets. That is
        // why PUBSCREEN=Work comes back as (PUBSCREEN=?) in the second row, while TOOLPRI and
        // startpri are carried over from the old icon in their own spelling and DONOTWAIT moves to
        // the front.
        ProgramIcon::Write("PROGDIR:", "test", c.before);
        PresetSettings();
        c.change();
        SaveSettings();
        EXPECT_EQ(ProgramIcon::ToolTypes(kIcon), c.after);
    }
}

TEST_F(SaveSettingsTest, NumbersThatWereRaisedOrCutAreSavedAsTheyAreInForce) {
    ProgramIcon::Write("PROGDIR:", "test", {"BUFFERSIZE=100", "SPOOLPRI=50"});
    ReadIcon();
    SaveSettings();
    std::vector<std::string> saved = ProgramIcon::ToolTypes(kIcon);
    // The saved icon has one entry, DONOTWAIT, ahead of the options, hence the 1 + in the indexes.
    // Checking the size first keeps them inside the list.
    ASSERT_EQ(saved.size(), kDefaults.size() + 1);
    EXPECT_EQ(saved[1 + OPT_BUFFERSIZE], "BUFFERSIZE=4096");
    EXPECT_EQ(saved[1 + OPT_SPOOLPRI], "SPOOLPRI=10");
    // The lower bound: -50 is raised to -10, just as 50 was cut to 10 and a buffer of 100 raised
    // to 4096.
    ProgramIcon::Write("PROGDIR:", "test", {"SPOOLPRI=-50"});
    ReadIcon();
    SaveSettings();
    EXPECT_EQ(ProgramIcon::ToolTypes(kIcon)[1 + OPT_SPOOLPRI], "SPOOLPRI=-10");
}

TEST_F(SaveSettingsTest, ASettingsFlipIsSaved) {
    ToggleSetting(OPT_SAFEREMOVE);
    SaveSettings();
    std::vector<std::string> saved = ProgramIcon::ToolTypes(kIcon);
    ASSERT_EQ(saved.size(), kDefaults.size() + 1);
    // Switched on, the option loses its parentheses; a switch has no value to write.
    EXPECT_EQ(saved[1 + OPT_SAFEREMOVE], "SAFEREMOVE");
}

TEST_F(SaveSettingsTest, AWorkbenchStartAfterARestartReadsEverySettingBack) {
    // Several options are given by short names, such as AIN and WY. They are saved under their
    // full names, APPICONNAME and WINDOWY, which the checks below rely on.
    ProgramIcon::Write("PROGDIR:", "test",
                       {"CX_POPUP=NO",
                        "CX_POPKEY=ctrl alt s",
                        "CX_PRIORITY=-2",
                        "ENUM",
                        "BUFFERSIZE=16384",
                        "SPOOLPRI=3",
                        "PATCH=NO",
                        "SAFEREMOVE",
                        "PUBSCREEN=Workbench",
                        "SPOOLDRAWER=T:queue",
                        "DATEFMT=INT",
                        "PAUSED=YES",
                        "AUTOFF",
                        "PRINTCOUNT=2",
                        "APPMENU",
                        "POPWINDOW=ACTIVE",
                        "APPICON=ALWAYS",
                        "AIN=Printer spool",
                        "PRINTDELAY=5",
                        "TIMEOUT=30",
                        "WX=20",
                        "WY=30",
                        "WH=200",
                        "ICONX=100",
                        "ICONY=50",
                        "DEVICE=parallel.device,serial.device",
                        "UNIT=0,1"});
    ReadIcon();
    SaveSettings();
    std::vector<std::string> first = ProgramIcon::ToolTypes(kIcon);
    EXPECT_EQ(first[1 + OPT_CX_POPKEY], "CX_POPKEY=ctrl alt s");
    EXPECT_EQ(first[1 + OPT_APPICONNAME], "APPICONNAME=Printer spool");
    EXPECT_EQ(first[1 + OPT_ICONX], "ICONX=100");
    EXPECT_EQ(first[1 + OPT_WINDOWY], "WINDOWY=30");

    // The reader's memory and the libraries belong to the running system, so both are given up
    // before it is rebooted. Only the icon file carries the settings across.
    FreeArguments(&reader_);
    CloseLibraries();
    Reboot();
    ASSERT_TRUE(OpenLibraries());
    ReadIcon();
    EXPECT_EQ(SettingText(OPT_DEVICE), std::string("parallel.device,serial.device"));
    EXPECT_EQ(bufferSize, 16384);
    EXPECT_EQ(iconLeft, 100);
    EXPECT_FALSE(SettingOn(OPT_CX_POPUP));
    // Saving again and comparing whole lists covers the options that have no check of their own.
    SaveSettings();
    EXPECT_EQ(ProgramIcon::ToolTypes(kIcon), first);  // every setting came back as it was
}

TEST_F(SaveSettingsTest, NegativeNumbersAndTheDefaultsComeBack) {
    // Saves the presets, with no icon read before, so the list holds the defaults as the program
    // itself writes them.
    SaveSettings();
    std::vector<std::string> first = ProgramIcon::ToolTypes(kIcon);
    ReadIcon();
    EXPECT_EQ(windowTop, -1);
    // ICONX was saved in parentheses and so counts as not given, which leaves the icon without a
    // fixed position.
    EXPECT_EQ(iconLeft, NO_ICON_POSITION);
    SaveSettings();
    EXPECT_EQ(ProgramIcon::ToolTypes(kIcon), first);
}

using SaveSettingsWindowTest = ProgramWorkbenchTest;

// With the window open, the gauge says that the settings were saved.
TEST_F(SaveSettingsWindowTest, TheGaugeSaysTheSettingsWereSaved) {
    // Starting from an icon with no tool types means that the final check can only pass if the
    // save wrote some.
    ProgramIcon::Write("PROGDIR:", "test", {});
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    // The text must differ beforehand, or the comparison after the save would prove nothing.
    ASSERT_STRNE(gaugeData.text, "Settings saved");
    SaveSettings();
    EXPECT_STREQ(gaugeData.text, "Settings saved");
    EXPECT_FALSE(ProgramIcon::ToolTypes(kIcon).empty());
}

}  // namespace
