// The icon the program ships with, as the first start writes it into the
// program's drawer: its tool types are what Save writes for the settings'
// defaults, and a Workbench start from it has the settings of a shell
// start without options.
#include "program/shipped_icon.h"

#include "core/arg_reader.h"
#include "core/libraries.h"
#include "core/settings.h"
#include "programs/program_start.h"
#include "support/booted_platform.h"
#include "support/program_globals.h"
#include "support/program_icon.h"
#include "workbench/save_settings.h"

namespace {

// In a test the program is the test's own task: its icon is PROGDIR:test.
constexpr const char* kIcon = "PROGDIR:test";

class ShippedIconTest : public BootedPlatform {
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

    ProgramGlobals globals_;
    ArgReader reader_{};
};

TEST_F(ShippedIconTest, AFreshDrawerGetsTheIconWithItsPicture) {
    ASSERT_TRUE(programs::ProvideToolIcon(kIcon, shippedIcon));
    DiskObject* icon = IIcon->GetDiskObject(kIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->do_Type, WBTOOL);
    // The printer of its own picture, not the default tool's.
    DiskObject* tool = IIcon->GetDefDiskObject(WBTOOL);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(icon->do_Gadget.Width, 40);
    EXPECT_EQ(icon->do_Gadget.Height, 30);
    EXPECT_NE(std::make_pair(icon->do_Gadget.Width, icon->do_Gadget.Height),
              std::make_pair(tool->do_Gadget.Width, tool->do_Gadget.Height));
    IIcon->FreeDiskObject(tool);
    IIcon->FreeDiskObject(icon);
    EXPECT_EQ(Contents("test.info"), shippedIcon);  // as it ships, its notes kept
}

TEST_F(ShippedIconTest, AnIconThereIsKept) {
    ProgramIcon::Write("PROGDIR:", "test", {"APPICON=ALWAYS"});
    ASSERT_TRUE(programs::ProvideToolIcon(kIcon, shippedIcon));
    EXPECT_EQ(ProgramIcon::ToolTypes(kIcon), std::vector<std::string>{"APPICON=ALWAYS"});
}

TEST_F(ShippedIconTest, ItsToolTypesAreTheDefaultsAsSaveWritesThemAndAWorkbenchStartReadsThem) {
    ASSERT_TRUE(programs::ProvideToolIcon(kIcon, shippedIcon));
    std::vector<std::string> shipped = ProgramIcon::ToolTypes(kIcon);
    ASSERT_FALSE(shipped.empty());

    // A Workbench start from the untouched icon, then Save.
    ProgramIcon::Startup startup("PROGDIR:", "test");
    ASSERT_EQ(ReadArguments(startup.message(), &reader_), 0);
    ApplyNumberSettings();
    ApplyPositionSettings();
    SaveSettings();
    std::vector<std::string> fromWorkbench = ProgramIcon::ToolTypes(kIcon);
    FreeArguments(&reader_);

    // A shell start without options reads nothing: every setting its default.
    PresetSettings();
    ApplyNumberSettings();
    ApplyPositionSettings();
    SaveSettings();
    std::vector<std::string> fromShell = ProgramIcon::ToolTypes(kIcon);

    EXPECT_EQ(shipped, fromShell);
    EXPECT_EQ(fromWorkbench, fromShell);
}

}  // namespace
