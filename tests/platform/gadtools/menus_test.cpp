// GadTools menus on the demo window: the strip shown while the right
// button is held, picks and their numbers, check marks, several picks in
// one action through NextSelect, disabled items, command keys.
#include "demo_window.h"
#include "host/bridge_toolkit.h"
#include "intuition/menu_strip.h"

namespace {

// Adds the pointer work of a menu action to the demo window. Press opens a menu and leaves the
// right button held, ReleaseOver ends the action on an item, and Picks turns the code of the
// resulting message into the user data of the items chosen.
class Menus : public DemoWindow {
protected:
    // Counts from zero along the strip and does not check for its end, so n must stay below the
    // three menus built.
    Menu* MenuNo(int n) {
        Menu* m = menus;
        while (n-- > 0) m = m->NextMenu;
        return m;
    }
    // Separators count as items. A number outside the strip gives null, so callers that use the
    // result directly must name an item that exists.
    MenuItem* Item(int menu, int item) { return IIntuition->ItemAddress(menus, FULLMENUNUM(menu, item, NOSUB)); }
    // Screen point of an item while its menu is open: the panel hangs below the bar.
    LONG ItemX(int menu) { return MenuNo(menu)->LeftEdge + 10; }
    // Adds up the bar, the panel's edge, the item's offset and 3 pixels to land inside the item.
    // With BarHeight 10 and TopEdge 0 this gives 16.
    LONG ItemY(int menu, int item) { return screen->BarHeight + 1 + 2 + Item(menu, item)->TopEdge + 3; }
    // The right button is still down on return, so a test must go on to release it, with
    // ReleaseOver or its own MENUUP.
    void Press(int menu) {
        host::InjectMove(MenuNo(menu)->LeftEdge + 5, 3);
        host::InjectButton(MenuNo(menu)->LeftEdge + 5, 3, MENUDOWN);
        host::InjectMove(MenuNo(menu)->LeftEdge + 6, 3, IEQUALIFIER_RBUTTON);
    }
    void ReleaseOver(int menu, int item) {
        // The pointer moves first, so that the item is already under it when the button comes up.
        host::InjectMove(ItemX(menu), ItemY(menu, item), IEQUALIFIER_RBUTTON);
        host::InjectButton(ItemX(menu), ItemY(menu, item), MENUUP);
    }
    // Follows the chain of one IDCMP_MENUPICK.
    std::vector<APTR> Picks(UWORD code) {
        std::vector<APTR> out;
        // A code of MENUNULL gives an empty result. The links are stored in the items themselves,
        // so read them before another menu action sets them anew.
        while (code != MENUNULL) {
            MenuItem* item = IIntuition->ItemAddress(menus, code);
            out.push_back(GTMENUITEM_USERDATA(item));
            code = item->NextSelect;
        }
        return out;
    }
};

TEST_F(Menus, LayoutPlacesTitlesAndItems) {
    EXPECT_STREQ(menus->MenuName, "Project");
    // The right side is the last column of the first title, so the second title must begin beyond
    // it.
    EXPECT_GT(MenuNo(1)->LeftEdge, menus->LeftEdge + menus->Width - 1);
    MenuItem* about = Item(0, 0);
    MenuItem* bar = Item(0, 1);
    EXPECT_TRUE(about->Flags & ITEMTEXT);
    EXPECT_TRUE(about->Flags & COMMSEQ);
    EXPECT_EQ(about->Command, '?');
    EXPECT_EQ(bar->ItemFill, nullptr);
    // The separator takes up height of its own: it starts where About ends, and Quit starts where
    // it ends.
    EXPECT_EQ(bar->TopEdge, about->TopEdge + about->Height);
    EXPECT_EQ(Item(0, 2)->TopEdge, bar->TopEdge + bar->Height);
    EXPECT_FALSE(Item(1, 1)->Flags & ITEMENABLED);
    EXPECT_FALSE(Item(1, 2)->Flags & COMMSEQ);
    EXPECT_EQ(GTMENUITEM_USERDATA(Item(2, 1)), reinterpret_cast<APTR>(7));
    EXPECT_EQ(IIntuition->ItemAddress(menus, MENUNULL), nullptr);
    // The first menu has items 0 to 2, so 9 names nothing.
    EXPECT_EQ(IIntuition->ItemAddress(menus, FULLMENUNUM(0, 9, NOSUB)), nullptr);
}

TEST_F(Menus, StripShowsWhileTheButtonIsHeldAndReportsThePick) {
    Press(1);
    // The strip is drawn as the input is handled, so the pixels can be read only after the queue
    // is empty.
    host::WaitInputIdle();
    // The title is highlighted and the panel lies over the window.
    EXPECT_EQ(ScreenPen(MenuNo(1)->LeftEdge + 1, 1), dri->dri_Pens[BARDETAILPEN]);
    // Takes back the offsets of ItemX and ItemY: 10 - 9 leaves the column next to the title's left
    // edge, and 16 - 5 gives 11, the first line below a bar of height 10.
    EXPECT_EQ(ScreenPen(ItemX(1) - 9, ItemY(1, 0) - 5), dri->dri_Pens[BARDETAILPEN]);  // panel border
    // Holding the menu open sends nothing; the message comes with the release.
    EXPECT_TRUE(Drain(window).empty());
    ReleaseOver(1, 0);
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].code, FULLMENUNUM(1, 0, NOSUB));
    EXPECT_EQ(Picks(picks[0].code), std::vector<APTR>{reinterpret_cast<APTR>(3)});
    EXPECT_NE(ScreenPen(MenuNo(1)->LeftEdge + 1, 1), dri->dri_Pens[BARDETAILPEN]);  // gone again
}

TEST_F(Menus, ReleasingOffTheItemsOrOnADisabledOneGivesMenuNull) {
    Press(1);
    ReleaseOver(1, 1);  // Rename is disabled
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    // An action that picks nothing still sends one message, with MENUNULL as its code.
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].code, MENUNULL);
    Press(0);
    // A point within the window but away from the open panel.
    host::InjectMove(300, 300, IEQUALIFIER_RBUTTON);
    host::InjectButton(300, 300, MENUUP);
    EXPECT_EQ(Only(GtDrain(), IDCMP_MENUPICK).at(0).code, MENUNULL);
    Press(0);
    ReleaseOver(0, 1);  // the separator
    EXPECT_EQ(Only(GtDrain(), IDCMP_MENUPICK).at(0).code, MENUNULL);
}

TEST_F(Menus, ToggleItemsFlipTheirCheckMark) {
    // Starts checked from the CHECKED flag in the menu table, so the first pick clears the mark
    // and the second restores it.
    EXPECT_TRUE(Item(2, 0)->Flags & CHECKED);
    Press(2);
    ReleaseOver(2, 0);
    // Called for its wait: the flag is read only after the pick has been handled.
    GtDrain();
    EXPECT_FALSE(Item(2, 0)->Flags & CHECKED);
    Press(2);
    ReleaseOver(2, 0);
    GtDrain();
    EXPECT_TRUE(Item(2, 0)->Flags & CHECKED);
}

TEST_F(Menus, SeveralPicksInOneActionChainThroughNextSelect) {
    Press(2);
    host::InjectMove(ItemX(2), ItemY(2, 1), IEQUALIFIER_RBUTTON);
    // A click of the left button while the right one is held picks the item and keeps the menu
    // action going.
    host::InjectButton(ItemX(2), ItemY(2, 1), SELECTDOWN, IEQUALIFIER_RBUTTON);
    host::InjectButton(ItemX(2), ItemY(2, 1), SELECTUP, IEQUALIFIER_RBUTTON);
    // Passing over another title in the bar opens its menu, after which the pointer can go down to
    // its items.
    host::InjectMove(ItemX(1), 3, IEQUALIFIER_RBUTTON);  // another menu
    host::InjectMove(ItemX(1), ItemY(1, 2), IEQUALIFIER_RBUTTON);
    host::InjectButton(ItemX(1), ItemY(1, 2), SELECTDOWN, IEQUALIFIER_RBUTTON);
    host::InjectButton(ItemX(1), ItemY(1, 2), SELECTUP, IEQUALIFIER_RBUTTON);
    host::WaitInputIdle();
    EXPECT_TRUE(Item(1, 2)->Flags & CHECKED);  // the mark follows at once
    // Both picks so far are held back until the right button is released.
    EXPECT_TRUE(Only(Drain(window), IDCMP_MENUPICK).empty());
    ReleaseOver(1, 0);
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    ASSERT_EQ(picks.size(), 1u);
    // The one message carries the first pick, item 1 of menu 2. NextSelect leads on to Locked and
    // then Print, hence the user data 7, 5, 3.
    EXPECT_EQ(picks[0].code, FULLMENUNUM(2, 1, NOSUB));
    std::vector<APTR> expected = {reinterpret_cast<APTR>(7), reinterpret_cast<APTR>(5), reinterpret_cast<APTR>(3)};
    EXPECT_EQ(Picks(picks[0].code), expected);
    EXPECT_TRUE(Item(2, 1)->Flags & CHECKED);
}

TEST_F(Menus, CommandKeysPickWithTheAmigaKey) {
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("p")), IEQUALIFIER_RCOMMAND);
    // The left Amiga key is accepted as well as the right one.
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("f")), IEQUALIFIER_LCOMMAND);
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("r")), IEQUALIFIER_RCOMMAND);  // disabled
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("p")), 0);  // no Amiga key: a plain key
    // Taken once and filtered twice, because draining removes the messages and both picks and keys
    // are checked.
    auto msgs = GtDrain();
    auto picks = Only(msgs, IDCMP_MENUPICK);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].code, FULLMENUNUM(1, 0, NOSUB));
    EXPECT_EQ(picks[1].code, FULLMENUNUM(2, 1, NOSUB));
    // Two command keys are two separate actions with a message each, so the first pick has no
    // successor.
    EXPECT_EQ(Item(1, 0)->NextSelect, MENUNULL);
    EXPECT_TRUE(Item(2, 1)->Flags & CHECKED);
    // The presses that picked are taken, their releases pass; the disabled
    // command and the plain key reach the program pressed and released.
    EXPECT_EQ(Only(msgs, IDCMP_RAWKEY).size(), 6u);
}

TEST_F(Menus, ClearedStripsAndRmbTrapShowNothing) {
    IIntuition->ClearMenuStrip(window);
    Press(0);
    ReleaseOver(0, 0);
    EXPECT_TRUE(Only(GtDrain(), IDCMP_MENUPICK).empty());
    // Attaches the same strip again; it is still laid out from SetUp.
    IIntuition->ResetMenuStrip(window, menus);
    // With an item number only About goes off, so Quit in the same menu still answers its key.
    IIntuition->OffMenu(window, FULLMENUNUM(0, 0, NOSUB));
    EXPECT_FALSE(Item(0, 0)->Flags & ITEMENABLED);
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("q")), IEQUALIFIER_RCOMMAND);
    // The first Quit must be handled while its menu is still on; without the wait it could be
    // refused along with the second.
    host::WaitInputIdle();
    // NOITEM in place of an item number turns off the whole menu.
    IIntuition->OffMenu(window, FULLMENUNUM(0, NOITEM, NOSUB));
    host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName("q")), IEQUALIFIER_RCOMMAND);
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    ASSERT_EQ(picks.size(), 1u);  // Quit, before its menu went off
    EXPECT_EQ(picks[0].code, FULLMENUNUM(0, 2, NOSUB));
}

TEST_F(Menus, HostSideChoosesItemsByName) {
    EXPECT_TRUE(intui::ChooseMenuItem(window, "Settings", "Auto Form Feed?"));
    EXPECT_FALSE(intui::ChooseMenuItem(window, "Jobs", "Rename ..."));  // disabled
    EXPECT_FALSE(intui::ChooseMenuItem(window, "Jobs", "Nothing"));
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    // The two refused choices send nothing, not even a MENUNULL pick; only the first call leaves a
    // message.
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].code, FULLMENUNUM(2, 1, NOSUB));
    EXPECT_TRUE(Item(2, 1)->Flags & CHECKED);
}

// A pick that finds nothing tells what there is to pick, so that the
// user need not guess a label's dots.
TEST_F(Menus, BridgeRefusalNamesTheEnabledChoices) {
    struct Case {
        const char* title;
        const char* item;
        const char* text;
    };
    // The first case finds the menu but not the item and is told the enabled items, so "Rename
    // ..." is left out. The second does not find the menu and is told the titles.
    for (const Case& c : {
             Case{"Jobs", "Print",
                  "the active window has no enabled item \"Print\" in menu \"Jobs\"; "
                  "it has \"Print ...\", \"Locked\""},
             Case{"Tools", "Open",
                  "the active window has no enabled menu \"Tools\"; it has \"Project\", \"Jobs\", "
                  "\"Settings\""},
         }) {
        // Starts as the opposite of the expected result, so the check below proves that the call
        // set it. The return value says only that the request was recognised; ok says whether it
        // succeeded.
        bool ok = true;
        std::string text;
        ASSERT_TRUE(bridge::ServeToolkit({"menu", c.title, c.item}, &ok, &text));
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_TRUE(Only(GtDrain(), IDCMP_MENUPICK).empty());
}

TEST_F(Menus, BridgeChoosesMenusAndTypes) {
    bool ok = false;
    std::string text;
    ASSERT_TRUE(bridge::ServeToolkit({"menu", "Jobs", "Locked"}, &ok, &text));
    EXPECT_TRUE(ok) << text;
    ASSERT_TRUE(bridge::ServeToolkit({"menu", "Jobs", "Rename ..."}, &ok, &text));
    EXPECT_FALSE(ok);
    // Typed text goes to the active field, so the field is emptied and activated first; the text
    // read at the end is then just what was typed.
    IGadTools->GT_SetGadgetAttrs(gadgets[STRING], window, nullptr, GTST_String, "", TAG_DONE);
    ASSERT_TRUE(IIntuition->ActivateGadget(gadgets[STRING], window, nullptr));
    ASSERT_TRUE(bridge::ServeToolkit({"type", "Memo"}, &ok, &text));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(bridge::ServeToolkit({"screenshot", "x"}, &ok, &text));  // not a toolkit request
    auto picks = Only(GtDrain(), IDCMP_MENUPICK);
    // Only "Locked" was picked; the refused "Rename ..." and the typing add no menu message.
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].code, FULLMENUNUM(1, 2, NOSUB));
    EXPECT_EQ(Text(STRING), "Memo");
}

}  // namespace
