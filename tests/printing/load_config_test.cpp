// Load config: the chosen file's commands replace the Commands menu's
// items, read in the file's drawer, and the spool drawer stays current.
#include <filesystem>
#include <string>
#include <vector>

#include "printing/program_actions.h"
#include "support/operations_fixture.h"

namespace {

class LoadConfigTest : public OperationsTest {
protected:
    // Collects the labels of the fourth menu in order. Without a menu strip, or with fewer menus,
    // the list is empty.
    std::vector<std::string> CommandItems() {
        std::vector<std::string> labels;
        Menu* menu = menuStrip;
        for (int n = 0; menu && n < 3; ++n) menu = menu->NextMenu;
        for (MenuItem* item = menu ? menu->FirstItem : nullptr; item; item = item->NextItem) {
            // ItemFill points to an IntuiText only when ITEMTEXT is set; otherwise it is an image
            // and must not be read as text.
            auto* text = (item->Flags & ITEMTEXT) ? static_cast<IntuiText*>(item->ItemFill) : nullptr;
            if (text) labels.push_back(text->IText);
        }
        return labels;
    }
};

TEST_F(LoadConfigTest, TheChosenFilesCommandsReplaceTheMenusItems) {
    std::filesystem::path drawer = std::filesystem::path(root_) / "Configs";
    std::filesystem::create_directories(drawer);
    StoreHostFile((drawer / "printer.cfg").string(), "Reset:27,69\nFeed:12\n");
    // A first configuration is loaded so that the test can tell replacing the items from adding to
    // them.
    MakeFile("old.cfg", "Old:1\n", nullptr);
    ASSERT_TRUE(ReadConfigFile("old.cfg"));
    Open();
    ASSERT_EQ(CommandItems(), (std::vector<std::string>{"Load config ...", "Old"}));
    ChooseInFileRequester(drawer.string(), {"printer.cfg"});
    LoadConfiguration();
    AwaitUser();
    EXPECT_EQ(CommandItems(), (std::vector<std::string>{"Load config ...", "Reset", "Feed"}));
    // CurrentDir returns the previous lock, so swapping in ZERO and putting the lock straight back
    // reads the current drawer without changing it.
    BPTR current = IDOS->CurrentDir(ZERO);
    IDOS->CurrentDir(current);
    // Two locks on one drawer can be different values, so SameLock compares what they stand for.
    EXPECT_TRUE(IDOS->SameLock(current, spoolLock_) == LOCK_SAME);
}

TEST_F(LoadConfigTest, StartsAtTheConfigFileSetting) {
    std::filesystem::path drawer = std::filesystem::path(root_) / "Configs";
    std::filesystem::create_directories(drawer);
    std::string config = (drawer / "printer.cfg").string();
    // The setting holds the address of the text, so the string must live until the operation is
    // over.
    settings[OPT_CONFIGFILE] = reinterpret_cast<intptr_t>(config.c_str());
    Open();
    ChooseInFileRequester("", {});
    LoadConfiguration();
    AwaitUser();
    EXPECT_EQ(shownRequest_.drawer, drawer.string());
    EXPECT_FALSE(shownRequest_.saveMode);
}

}  // namespace
