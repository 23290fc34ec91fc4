// Tools menu items: an item added by a program appears in the Workbench's
// Tools menu and, chosen, sends its message with the icons selected then.
#include "intuition/intuition_platform.h"
#include "intuition/menu_strip.h"
#include "support/workbench_fixture.h"

namespace {

using AppMenuItems = WorkbenchTest;

// The texts of the Tools menu of the backdrop (the window under 1, 479).
std::vector<std::string> ToolsItems() {
    // The texts are copied into strings under the display lock, so the result stays good after the
    // lock is gone and the menu changes. With no window, no strip or no Tools menu the list is
    // empty, just as for a menu without items.
    std::vector<std::string> texts;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    Window* backdrop = intui::WindowAt(intui::DefaultScreen(), 1, 479);
    for (Menu* menu = backdrop != nullptr ? backdrop->MenuStrip : nullptr; menu != nullptr; menu = menu->NextMenu) {
        if (std::string(menu->MenuName) != "Tools") continue;
        // ItemFill is read as an IntuiText, which holds only for items drawn as text; an item with
        // an image would need another cast.
        for (MenuItem* item = menu->FirstItem; item != nullptr; item = item->NextItem)
            texts.push_back(reinterpret_cast<IntuiText*>(item->ItemFill)->IText);
    }
    return texts;
}

// Menus belong to the active window, so the click must be fully handled before the choice is made.
// The wait comes before the lock, since handling the click may itself need the display.
bool Choose(const char* menu, const char* item) {
    host::InjectClick(1, 479);  // the backdrop becomes the active window
    host::WaitInputIdle();
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return intui::ChooseMenuItem(intui::ActiveWindow(), menu, item);
}

// The second item is chosen, so its ID 4 and user data 0x22 tell it from the first. It is also
// removed first, which shows that the other stays in the menu.
TEST_F(AppMenuItems, AppearInToolsAndSendTheirMessage) {
    EXPECT_TRUE(ToolsItems().empty());
    AppMenuItem* first = IWorkbench->AddAppMenuItem(0, 0x11, "Spoolsteward", port, TAG_DONE);
    AppMenuItem* second = IWorkbench->AddAppMenuItem(4, 0x22, "Other", port, TAG_DONE);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    wb::WaitWorkbenchIdle();
    EXPECT_EQ(ToolsItems(), (std::vector<std::string>{"Spoolsteward", "Other"}));

    ASSERT_TRUE(Choose("Tools", "Other"));
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPMENUITEM);
    EXPECT_EQ(msg->am_ID, 4u);
    EXPECT_EQ(msg->am_UserData, 0x22u);
    EXPECT_EQ(msg->am_NumArgs, 0);
    IExec->ReplyMsg(&msg->am_Message);

    ASSERT_TRUE(IWorkbench->RemoveAppMenuItem(second));
    wb::WaitWorkbenchIdle();
    EXPECT_EQ(ToolsItems(), (std::vector<std::string>{"Spoolsteward"}));
    ASSERT_TRUE(IWorkbench->RemoveAppMenuItem(first));
    wb::WaitWorkbenchIdle();
    EXPECT_TRUE(ToolsItems().empty());
    EXPECT_FALSE(MessageWaits());
}

// The drawer is opened and the file's icon clicked once, which selects it; the message must then
// name that file as its one argument.
TEST_F(AppMenuItems, ChosenWithAnIconSelectedCarryIt) {
    WriteContents("Sys/letter.txt", "Dear printer");
    ASSERT_NE(IWorkbench->AddAppMenuItem(0, 0, "Spoolsteward", port, TAG_DONE), nullptr);
    IconBox disk, letter;
    ASSERT_TRUE(FindIcon("", "SYS", &disk));
    DoubleClick(disk);
    ASSERT_TRUE(FindIcon("SYS", "letter.txt", &letter));
    host::InjectClick(letter.x + 2, letter.y + 2);
    Settle();
    {
        // Choose() is not used here: its click on the backdrop would take the activity from the
        // drawer's window, where the selected icon lies.
        gfx::DisplayLock lock(gfx::DisplayMutex());
        ASSERT_TRUE(intui::ChooseMenuItem(intui::ActiveWindow(), "Tools", "Spoolsteward"));
    }
    AppMessage* msg = NextMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->am_Type, AMTYPE_APPMENUITEM);
    // Must stop the test on a wrong count, as the next line reads the first argument.
    ASSERT_EQ(msg->am_NumArgs, 1);
    EXPECT_STREQ(msg->am_ArgList[0].wa_Name, "letter.txt");
    IExec->ReplyMsg(&msg->am_Message);
}

}  // namespace
