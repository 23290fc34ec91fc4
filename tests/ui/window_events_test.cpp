// The window's IDCMP messages: several menu picks of one action served
// along NextSelect, and stopped once a pick closed the window; a resize,
// whose size verification takes the gadgets off until the new layout.
#include "intuition/menu_strip.h"
#include "support/window_fixture.h"

namespace {

class WindowEvents : public WindowTest {
protected:
    void PickInOneAction(const std::vector<std::pair<Menu*, int>>& picks);
};

// Screen positions of a menu's title and of its item `n`.
struct MenuPoint {
    LONG x, y;
};
MenuPoint TitleOf(Menu* menu) {
    return {menu->LeftEdge + 5, 3};
}
MenuPoint ItemOf(Menu* menu, int n) {
    MenuItem* item = menu->FirstItem;
    while (n-- > 0) item = item->NextItem;
    return {menu->LeftEdge + 2 + item->LeftEdge + 5,
            mainWindow->WScreen->BarHeight + 1 + 2 + item->TopEdge + item->Height / 2};
}
Menu* MenuNamed(const std::string& title) {
    for (Menu* menu = menuStrip; menu; menu = menu->NextMenu) {
        if (title == menu->MenuName) return menu;
    }
    return nullptr;
}

// With the right button held: the menu opened over its title, then items
// clicked with the left button, the last one picked by the release.
void WindowEvents::PickInOneAction(const std::vector<std::pair<Menu*, int>>& picks) {
    MenuPoint title = TitleOf(picks[0].first);
    host::InjectMove(title.x, title.y);
    host::InjectButton(title.x, title.y, MENUDOWN);
    for (size_t n = 0; n < picks.size(); ++n) {
        MenuPoint over = TitleOf(picks[n].first);
        host::InjectMove(over.x, over.y, IEQUALIFIER_RBUTTON);
        MenuPoint at = ItemOf(picks[n].first, picks[n].second);
        host::InjectMove(at.x, at.y, IEQUALIFIER_RBUTTON);
        if (n + 1 < picks.size()) {
            host::InjectButton(at.x, at.y, SELECTDOWN, IEQUALIFIER_RBUTTON);
            host::InjectButton(at.x, at.y, SELECTUP, IEQUALIFIER_RBUTTON);
        } else {
            host::InjectButton(at.x, at.y, MENUUP);
        }
    }
    Serve();
}

TEST_F(WindowEvents, TheMainLoopWaitsForTheWindowAndServesIt) {
    Open();
    ASSERT_NE(windowSignal, 0u);
    EXPECT_EQ(MainLoopSignals() & windowSignal, windowSignal);
    host::InjectKeyStroke(0x45, 0);  // Esc
    host::WaitInputIdle();
    ULONG received = IExec->SetSignal(0, 0) & MainLoopSignals();  // what a Wait would return now
    ASSERT_TRUE(received & windowSignal);
    ServeMainLoopRound(received);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(MainLoopSignals() & SIGBREAKF_CTRL_C, SIGBREAKF_CTRL_C);
}

TEST_F(WindowEvents, EveryPickOfOneMenuActionIsServed) {
    settings[OPT_CREATEICONS] = 0;
    settings[OPT_AUTOFF] = 0;
    settings[OPT_FASTPAR] = 0;
    Open();
    Menu* settingsMenu = MenuNamed("Settings");
    PickInOneAction({{settingsMenu, 0}, {settingsMenu, 2}});
    EXPECT_TRUE(SettingOn(OPT_CREATEICONS));
    EXPECT_FALSE(SettingOn(OPT_AUTOFF));
    EXPECT_TRUE(SettingOn(OPT_FASTPAR));
}

TEST_F(WindowEvents, APickThatClosesTheWindowEndsTheAction) {
    settings[OPT_CREATEICONS] = 0;
    Open();
    PickInOneAction({{MenuNamed("Project"), 4 /* Hide */}, {MenuNamed("Settings"), 0}});
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_FALSE(SettingOn(OPT_CREATEICONS));
}

TEST_F(WindowEvents, PicksBeforeTheClosingOneAreServed) {
    settings[OPT_CREATEICONS] = 0;
    Open();
    PickInOneAction({{MenuNamed("Settings"), 0}, {MenuNamed("Project"), 4 /* Hide */}});
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_TRUE(SettingOn(OPT_CREATEICONS));
}

TEST_F(WindowEvents, AResizeGrowsTheListAndPutsTheGadgetsBack) {
    Open();
    LONG before = listHeight;
    LONG right = mainWindow->LeftEdge + mainWindow->Width - 3, bottom = mainWindow->TopEdge + mainWindow->Height - 3;
    host::InjectDrag(right, bottom, right, bottom + 40);
    // The input task waits for the reply to the size verification, which
    // takes the gadgets off; the new size then lays them out again.
    for (int n = 0; n < 50 && listHeight == before; ++n) Serve();
    EXPECT_EQ(listHeight, before + 40);
    EXPECT_EQ(gadgetsDetached, 0);
    bool attached = false;
    for (Gadget* g = mainWindow->FirstGadget; g; g = g->NextGadget) attached = attached || g == jobListView;
    EXPECT_TRUE(attached);
}

}  // namespace
