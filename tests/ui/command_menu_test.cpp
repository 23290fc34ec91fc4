// The Commands menu: one item per printer command of the configuration
// file after "Load config ..." and its bar, each sending its command.
#include <string>
#include <vector>

#include "intuition/menu_strip.h"
#include "support/eventually.h"
#include "support/operations_fixture.h"
#include "ui/menus.h"

namespace {

using CommandMenu = OperationsTest;

std::vector<std::string> CommandsItems() {
    std::vector<std::string> labels;
    Menu* menu = menuStrip;
    for (int n = 0; menu && n < COMMANDS_MENU; ++n) menu = menu->NextMenu;
    for (MenuItem* item = menu ? menu->FirstItem : nullptr; item; item = item->NextItem) {
        auto* text = (item->Flags & ITEMTEXT) ? static_cast<IntuiText*>(item->ItemFill) : nullptr;
        labels.push_back(text ? text->IText : "-");
    }
    return labels;
}

TEST_F(CommandMenu, HoldsTheCommandsOfTheFileAndSendsThePickedOne) {
    MakeFile("commands", "Reset:27,69\nTray 2: 27, 25, 50\n", nullptr);
    ASSERT_TRUE(ReadConfigFile("commands"));
    Open();
    EXPECT_EQ(CommandsItems(), (std::vector<std::string>{"Load config ...", "-", "Reset", "Tray 2"}));
    // Without the interception the command goes to the printer's port,
    // the naming text as a NUL-terminated raw write, without its NUL.
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Commands", "Tray 2"));
    Serve();
    EXPECT_EQ(Contents("Output/par0"), "@{SWCMD:NAMEJOB/Tray 2}\x1b\x19\x32");
}

TEST_F(CommandMenu, IsEmptyWithoutAFile) {
    Open();
    EXPECT_EQ(CommandsItems(), (std::vector<std::string>{"Load config ...", "-"}));
}

}  // namespace
