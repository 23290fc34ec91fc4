// The option template, the defaults and the values derived at start-up.
#include "core/settings.h"

#include <algorithm>
#include <string>

#include "core/settings_fixture.h"

namespace {

using Settings = SettingsTest;

TEST_F(Settings, TemplateHasOneItemPerSlot) {
    std::string text = settingsTemplate;
    // Commas separate the items, so a template of n items has n - 1 of them.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), OPT_COUNT - 1);
    const struct {
        const char* keyword;
        LONG slot;
    } samples[] = {{"CX_POPUP", OPT_CX_POPUP}, {"PP", OPT_PRINTERPREFS}, {"CHECKPRINTERSTATE", OPT_CHKSTATE},
                   {"AIN", OPT_APPICONNAME},   {"WH", OPT_WINHEIGHT},    {"DEVICE", OPT_DEVICE}};
    // FindArg gives the index of the item that has the keyword, aliases included, so a slot
    // constant out of step with the template shows up here.
    for (const auto& sample : samples) EXPECT_EQ(IDOS->FindArg(settingsTemplate, sample.keyword), sample.slot);
}

TEST_F(Settings, NoOptionsGiveTheDefaults) {
    ReadAndApply("");
    EXPECT_TRUE(SettingOn(OPT_CX_POPUP));
    EXPECT_STREQ(SettingText(OPT_CX_POPKEY), "shift alt p");
    // Without an option this slot stays null, unlike BUFFERSIZE, whose slot leads to a variable.
    // Callers have to test the pointer before reading it.
    EXPECT_EQ(SettingNumber(OPT_CX_PRIORITY), nullptr);
    EXPECT_STREQ(SettingText(OPT_PRINTERPREFS), "Sys:Prefs/Printer");
    EXPECT_STREQ(SettingText(OPT_SPOOLDRAWER), "T:spool");
    EXPECT_STREQ(SettingText(OPT_DATEFMT), "DOS");
    EXPECT_STREQ(SettingText(OPT_POPWINDOW), "NEVER");
    EXPECT_STREQ(SettingText(OPT_APPICON), "ACTIVE");
    EXPECT_EQ(SettingText(OPT_APPICONNAME), nullptr);
    EXPECT_EQ(SettingText(OPT_DEVICE), nullptr);
    for (LONG on : {OPT_PATCH, OPT_CHKSTATE, OPT_ICONIFYGADGET}) EXPECT_TRUE(SettingOn(on)) << on;
    for (LONG off : {OPT_FULLNAME, OPT_SAFEREMOVE, OPT_PAUSED, OPT_AUTOFF, OPT_FASTPAR, OPT_CREATEICONS}) {
        EXPECT_FALSE(SettingOn(off)) << off;
    }
    EXPECT_EQ(bufferSize, 4096);
    EXPECT_EQ(spoolPriority, 0);
    EXPECT_EQ(dateFormat, FORMAT_DOS);
    EXPECT_EQ(windowLeft, 0);
    EXPECT_EQ(windowTop, -1);
    EXPECT_EQ(windowHeight, 0);
    EXPECT_EQ(iconLeft, NO_ICON_POSITION);
    EXPECT_EQ(iconTop, NO_ICON_POSITION);
    EXPECT_EQ(printDelay, 0);
    EXPECT_EQ(DefaultPrintCount(), 1);
    EXPECT_TRUE(NewJobsActive());
    // The number slots still point at the variables.
    EXPECT_EQ(SettingNumber(OPT_BUFFERSIZE), &bufferSize);
    EXPECT_EQ(SettingNumber(OPT_ICONY), &iconTop);
}

TEST_F(Settings, NumbersAreClampedOrReplaced) {
    // SPOOLPRI is clamped: 50 becomes 10 and -20 becomes -10. PRINTCOUNT is replaced instead: 1000
    // gives 1, not 999. 65538 is 65536 + 2, so cutting it to 16 bits before the range check would
    // wrongly let it through as 2. BUFFERSIZE keeps 100000, but 100 and -1 give 4096.
    const struct {
        const char* options;
        LONG bufferSize;
        LONG spoolPriority;
        LONG printCount;
    } cases[] = {
        {"SPOOLPRI=50", 4096, 10, 1},   {"SPOOLPRI=-20", 4096, -10, 1},  {"SPOOLPRI=-7", 4096, -7, 1},
        {"PRINTCOUNT=0", 4096, 0, 1},   {"PRINTCOUNT=1000", 4096, 0, 1}, {"PRINTCOUNT=999", 4096, 0, 999},
        {"PRINTCOUNT=-3", 4096, 0, 1},  {"PRINTCOUNT=1", 4096, 0, 1},    {"PRINTCOUNT=65538", 4096, 0, 1},
        {"BUFFERSIZE=100", 4096, 0, 1}, {"BUFFERSIZE=-1", 4096, 0, 1},   {"BUFFERSIZE=100000", 100000, 0, 1},
    };
    for (const auto& c : cases) {
        // The framework has already run SetUp once, so each round takes that state down first and
        // builds a new one. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        ReadAndApply(c.options);
        EXPECT_EQ(bufferSize, c.bufferSize) << c.options;
        EXPECT_EQ(spoolPriority, c.spoolPriority) << c.options;
        EXPECT_EQ(DefaultPrintCount(), c.printCount) << c.options;
    }
}

TEST_F(Settings, DateFormatIsChosenIgnoringCase) {
    // A name that is not known, such as ISO, and an empty value both end up as FORMAT_DOS.
    const struct {
        const char* options;
        LONG format;
    } cases[] = {
        {"DATEFMT=usa", FORMAT_USA},  {"DATEFMT=ISO", FORMAT_DOS}, {"DATEFMT=Int", FORMAT_INT},
        {"DATEFMT=CDN", FORMAT_CDN},  {"DATEFMT=def", FORMAT_DEF}, {"DATEFMT=dos", FORMAT_DOS},
        {"DATEFMT=\"\"", FORMAT_DOS},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ReadAndApply(c.options);
        EXPECT_EQ(dateFormat, c.format) << c.options;
    }
}

TEST_F(Settings, PositionsAndDelayComeFromTheirOptions) {
    // Mixes short and long keywords. The negative ICONX and PRINTDELAY are taken over as they are,
    // not clamped to 0.
    ReadAndApply("WX=10 WINDOWY=20 WH=300 ICONX=-5 ICONY=6 PRINTDELAY=-1 TIMEOUT=30");
    EXPECT_EQ(windowLeft, 10);
    EXPECT_EQ(windowTop, 20);
    EXPECT_EQ(windowHeight, 300);
    EXPECT_EQ(iconLeft, -5);
    EXPECT_EQ(iconTop, 6);
    EXPECT_EQ(printDelay, -1);
    // Number slots hold pointers, so the slot is checked before it is read.
    ASSERT_NE(SettingNumber(OPT_TIMEOUT), nullptr);
    EXPECT_EQ(*SettingNumber(OPT_TIMEOUT), 30);
    // Save points the slots at the variables again.
    PointNumberSettings();
    // Compares addresses, not values: the slot must lead to the variable itself, so that later
    // changes to windowLeft show through SettingNumber.
    EXPECT_EQ(SettingNumber(OPT_WINDOWX), &windowLeft);
    EXPECT_EQ(*SettingNumber(OPT_PRINTDELAY), -1);
}

TEST_F(Settings, TogglesSwitchesAndTexts) {
    ReadAndApply("CX_POPUP=NO PATCH=OFF PAUSED=YES SAFEREMOVE CD PUBSCREEN=Workbench CX_POPKEY=\"ctrl alt s\"");
    EXPECT_FALSE(SettingOn(OPT_CX_POPUP));
    EXPECT_FALSE(SettingOn(OPT_PATCH));
    EXPECT_TRUE(SettingOn(OPT_SAFEREMOVE));
    EXPECT_TRUE(SettingOn(OPT_COPYDUPLICATES));
    // This follows from PAUSED=YES; by default new jobs are active.
    EXPECT_FALSE(NewJobsActive());
    EXPECT_STREQ(SettingText(OPT_PUBSCREEN), "Workbench");
    EXPECT_STREQ(SettingText(OPT_CX_POPKEY), "ctrl alt s");
    // The Settings menu toggles.
    ToggleSetting(OPT_SAFEREMOVE);
    // Compared as raw slot values, since SettingOn would not tell 1 from -1.
    EXPECT_EQ(settings[OPT_SAFEREMOVE], 0);
    ToggleSetting(OPT_SAFEREMOVE);
    // Switching on stores exactly 1.
    EXPECT_EQ(settings[OPT_SAFEREMOVE], 1);
    ToggleSetting(OPT_CHKSTATE);  // -1 from the default
    // Any true value has to go to 0. Subtracting from 1 would turn -1 into 2, and flipping the
    // lowest bit would give -2, both still on.
    EXPECT_EQ(settings[OPT_CHKSTATE], 0);
}

TEST_F(Settings, UnknownKeywordIsRefused) {
    // Calls Read directly, because ReadAndApply would fail the test on a refused line.
    EXPECT_FALSE(Read("NOSUCHOPTION=1"));
    EXPECT_NE(IDOS->IoErr(), 0);
}

}  // namespace
