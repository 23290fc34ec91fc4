// The window's menu strip: its items, command keys and check marks as the
// catalog and the settings give them, and what picking them does.
#include "ui/menus.h"

#include "core/catalog.h"
#include "core/libraries.h"
#include "intuition/menu_strip.h"
#include "support/host_language.h"
#include "support/requester_answers.h"
#include "support/window_fixture.h"

namespace {

using Menus = WindowTest;

// One line per item: menu, label ("-" a separator), command key (0 none),
// check mark item, checked.
struct ItemLine {
    std::string menu;
    std::string label;
    // '\0' for an item without a command key; `operator<<` prints it as '-'.
    char key;
    bool checkIt;
    bool checked;
    // Compares every field in turn, so one vector comparison covers order, labels, keys and marks.
    bool operator==(const ItemLine&) const = default;
};

// GoogleTest finds this through the type's namespace and prints a failed comparison with it:
// {"Jobs", "Locked", 0, true, false} reads "Jobs/Locked key - check".
std::ostream& operator<<(std::ostream& out, const ItemLine& l) {
    return out << l.menu << "/" << l.label << " key " << (l.key ? l.key : '-') << (l.checkIt ? " check" : "")
               << (l.checked ? " checked" : "");
}

// Flattens the strip in list order, menus outside and items inside, so a moved item fails the
// comparison as much as a changed one. A menu without items leaves no line, and a NULL strip gives
// an empty vector.
std::vector<ItemLine> Lines(Menu* strip) {
    std::vector<ItemLine> lines;
    for (Menu* menu = strip; menu; menu = menu->NextMenu) {
        for (MenuItem* item = menu->FirstItem; item; item = item->NextItem) {
            // ItemFill is an IntuiText only while ITEMTEXT is set; the flag has to be tested
            // before the cast.
            auto* text = (item->Flags & ITEMTEXT) ? static_cast<IntuiText*>(item->ItemFill) : nullptr;
            lines.push_back({menu->MenuName, text ? text->IText : "-",
                             (item->Flags & COMMSEQ) ? static_cast<char>(item->Command) : '\0',
                             (item->Flags & CHECKIT) != 0, (item->Flags & CHECKED) != 0});
        }
    }
    return lines;
}

// Searches the program's current strip afresh at each call, so no caller keeps an item pointer
// across a rebuilt strip. The label must match whole, and the first match wins.
MenuItem* ItemNamed(const std::string& label) {
    for (Menu* menu = menuStrip; menu; menu = menu->NextMenu) {
        for (MenuItem* item = menu->FirstItem; item; item = item->NextItem) {
            auto* text = (item->Flags & ITEMTEXT) ? static_cast<IntuiText*>(item->ItemFill) : nullptr;
            if (text && label == text->IText) return item;
        }
    }
    // Marks the test as failed but lets it run on. The dummy is static so that the pointer
    // outlives the call, and its zero flags read as neither enabled nor checked, so callers can
    // use the result without a NULL test.
    ADD_FAILURE() << "no item " << label;
    static MenuItem none{};
    return &none;
}

TEST_F(Menus, TheStripHoldsTheCatalogsItemsWithKeysAndCheckMarks) {
    // The options are set before Open, since the strip takes its check marks from them as it is
    // built. The mix of on and off would show a mark that follows the wrong option.
    settings[OPT_CREATEICONS] = 1;
    settings[OPT_AUTOFF] = 0;
    settings[OPT_FASTPAR] = 0;
    settings[OPT_CHKSTATE] = 1;
    settings[OPT_SAFEREMOVE] = 0;
    Open();
    // 25 lines, 6 of them separators. Locked carries a check mark but no key and stands unchecked,
    // as no job is selected.
    const std::vector<ItemLine> expected = {
        {"Project", "About ...", '?', false, false},
        {"Project", "-", 0, false, false},
        {"Project", "Schedule ...", 'U', false, false},
        {"Project", "-", 0, false, false},
        {"Project", "Hide", 'H', false, false},
        {"Project", "Quit", 'Q', false, false},
        {"Jobs", "Print ...", 'P', false, false},
        {"Jobs", "Print count ...", 'C', false, false},
        {"Jobs", "Rename ...", 'R', false, false},
        {"Jobs", "Save as ...", 'A', false, false},
        {"Jobs", "Duplicate", 'E', false, false},
        {"Jobs", "Locked", 0, true, false},
        {"Jobs", "-", 0, false, false},
        {"Jobs", "Remove all", 'D', false, false},
        {"Settings", "Create Icons?", 'I', true, true},
        {"Settings", "Auto Form Feed?", 'F', true, false},
        {"Settings", "Fast Par?", 'T', true, false},
        {"Settings", "Check printerstate?", 0, true, true},
        {"Settings", "Safe remove?", 0, true, false},
        {"Settings", "-", 0, false, false},
        {"Settings", "PrinterPrefs ...", 0, false, false},
        {"Settings", "-", 0, false, false},
        {"Settings", "Save", 'S', false, false},
        {"Commands", "Load config ...", 'L', false, false},
        {"Commands", "-", 0, false, false},
    };
    EXPECT_EQ(Lines(menuStrip), expected);
    // The window must carry the very strip that the global points to, not an equal one.
    EXPECT_EQ(mainWindow->MenuStrip, menuStrip);
}

// `name` becomes part of the test's name, where the spaces and '?' of `label` are not allowed;
// `label` is the text looked up in the menu.
struct FlipCase {
    const char* name;
    const char* label;
    LONG option;
};

class SettingsFlips : public WindowTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SettingsFlips, PickingTheItemFlipsItsOptionAndItsCheckMark) {
    const FlipCase& c = GetParam();
    // Starts from off whatever the default is, so that the first pick has to switch the option on.
    settings[c.option] = 0;
    Open();
    // Two picks in the same open window: the first must give on and the second off, which an item
    // that merely sets its option would fail.
    for (bool on : {true, false}) {
        ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Settings", c.label));
        Serve();
        EXPECT_EQ(SettingOn(c.option) != 0, on);
        // The mark is read from the strip itself, apart from the setting, because the two could
        // drift apart.
        EXPECT_EQ((ItemNamed(c.label)->Flags & CHECKED) != 0, on);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFlips,
                         ::testing::Values(FlipCase{"CreateIcons", "Create Icons?", OPT_CREATEICONS},
                                           FlipCase{"AutoFormFeed", "Auto Form Feed?", OPT_AUTOFF},
                                           FlipCase{"FastPar", "Fast Par?", OPT_FASTPAR},
                                           FlipCase{"CheckState", "Check printerstate?", OPT_CHKSTATE},
                                           FlipCase{"SafeRemove", "Safe remove?", OPT_SAFEREMOVE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, HideClosesTheWindowAndServesNoFurtherMessage) {
    Open();
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Project", "Hide"));
    Serve();
    // Picking Hide takes away the window whose message is being served, so Serve has to come back
    // with both globals cleared instead of reading on from the closed window.
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(menuStrip, nullptr);
}

TEST_F(Menus, AboutShowsTheVersionOnTheWindow) {
    Open();
    // The answers have to be in place before the pick is served, as the requester opens inside
    // Serve and would wait there.
    RequesterAnswers answers({0});
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Project", "About ..."));
    Serve();
    ASSERT_EQ(answers.Texts().size(), 1u);
    // `rfind` with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(answers.Texts()[0].rfind("Spoolsteward 39.38", 0), 0u);
    EXPECT_EQ(mainWindow->ReqCount, 0);  // the busy state ended with the requester
}

TEST_F(Menus, QuitWithAJobInPrintIsRefused) {
    Job* job = Queue("sw000a", true, 0);
    Open();
    RequesterAnswers answers({0});
    // Set after Open and cleared right after Serve, so that the global names the job just while
    // Quit is handled and not when the fixture takes the queue down.
    currentJob = job;
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Project", "Quit"));
    Serve();
    currentJob = nullptr;
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Print queue not empty"});
    // A refused Quit leaves the window open; the requester's text alone would not show that.
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(Menus, ACommandKeyPicksItsItem) {
    settings[OPT_CREATEICONS] = 0;
    Open();
    // The item's key is 'I' while the stroke is an unshifted i: with the right Amiga key, case
    // makes no difference.
    Stroke(KeyOf('i'), IEQUALIFIER_RCOMMAND);
    EXPECT_TRUE(SettingOn(OPT_CREATEICONS));
}

// '?' is a shifted key: the lookup takes the Shift that makes it.
TEST_F(Menus, AShiftedCommandKeyPicksAbout) {
    Open();
    UWORD code = 0, qualifier = 0;
    ASSERT_TRUE(keymap::KeyForChar('?', &code, &qualifier));
    // Makes sure the keymap really needs Shift for '?'; otherwise the test would pass without
    // trying the shifted lookup.
    ASSERT_NE(qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT), 0);
    RequesterAnswers answers({0});
    // Shift and the right Amiga key go down together. The cast is needed because `|` widens both
    // operands to int.
    Stroke(code, static_cast<UWORD>(qualifier | IEQUALIFIER_RCOMMAND));
    Serve();
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(answers.Texts()[0].rfind("Spoolsteward 39.38", 0), 0u);
}

// What the selection offers: the Jobs menu's items and the buttons.
struct OfferCase {
    const char* name;
    int queue;  // 0 the marker alone; 1 a complete job below it; 2 a job being spooled; 3 the job in print
    // Counts the marker as an entry: with queue 1 the marker is 0 and the job 1; with queue 2 the
    // job is 0, above the marker.
    LONG selected;
    // What is expected to be enabled: five menu items, then three buttons, in the order of the
    // table's columns.
    bool rename, saveAs, duplicate, locked, removeAll, up, down, stop;
};

class SelectionOffers : public WindowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SelectionOffers, EnableTheItemsAndButtonsThatApply) {
    const OfferCase& c = GetParam();
    // `true` puts the job below the marker; without it the job comes before the marker.
    if (c.queue == 1) Queue("sw000a", true, 0);
    if (c.queue == 2) AddJob("sw000a", 0);  // still being spooled: no size yet
    if (c.queue == 3) {
        Job* job = Queue("sw000a", false, 1);
        Queue("sw001b", false, 0);
        currentJob = job;
    }
    // The selection stands before the window opens, so the test sees what opening alone enables,
    // with no later click or key to refresh it.
    selectedIndex = c.selected;
    Open();
    auto enabled = [](const char* label) { return (ItemNamed(label)->Flags & ITEMENABLED) != 0; };
    EXPECT_EQ(enabled("Rename ..."), c.rename);
    EXPECT_EQ(enabled("Save as ..."), c.saveAs);
    EXPECT_EQ(enabled("Duplicate"), c.duplicate);
    EXPECT_EQ(enabled("Locked"), c.locked);
    EXPECT_EQ(enabled("Remove all"), c.removeAll);
    // Negated so that a true column means enabled for buttons as it does for menu items.
    EXPECT_EQ(!Disabled(upButton), c.up);
    EXPECT_EQ(!Disabled(downButton), c.down);
    EXPECT_EQ(!Disabled(stopButton), c.stop);
    // Remove and the state gadget stay enabled in every row, even on the marker alone, so they
    // have no columns.
    EXPECT_FALSE(Disabled(removeButton) || Disabled(stateCycle));
    currentJob = nullptr;
}

// Up and Down follow the neighbours: the complete job is last, so only Up applies. The entry below
// the job in print can move down but not up past it. Stop follows the job in print, not the
// selection, so it is enabled in both rows of queue 3. The job in print can be saved and
// duplicated, but not renamed or moved.
INSTANTIATE_TEST_SUITE_P(Table, SelectionOffers,
                         ::testing::Values(
                             //         name                 queue sel rename save  dup    locked all   up     down stop
                             OfferCase{"TheMarkerAlone", 0, 0, false, false, false, false, false, false, false, false},
                             OfferCase{"TheMarkerWithAJob", 1, 0, false, false, false, false, true, false, true, false},
                             OfferCase{"ACompleteJob", 1, 1, true, true, true, true, true, true, false, false},
                             OfferCase{"AJobBeingSpooled", 2, 0, false, false, false, true, true, false, true, false},
                             OfferCase{"TheJobInPrint", 3, 0, false, true, true, true, true, false, false, true},
                             OfferCase{"TheEntryBelowTheJobInPrint", 3, 1, true, true, true, true, true, false, true,
                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A catalog that turns the first title into a bar puts that bar before
// any menu, which GadTools refuses; one that turns a title or a bar into
// an item gives an item more than there are operations. Either way the
// window does not open.
TEST_F(Menus, AStripThatCannotBeMadeIsToldAndTheWindowStaysClosed) {
    // The language is set before locale.library opens, so that the catalog is looked for in the
    // deutsch drawer.
    HostLanguage language;
    language.Set("de_DE.UTF-8");
    ASSERT_NE(OpenInterface("locale.library", ILocale), nullptr);
    CloseMainWindow();
    // In order: the first title emptied into a bar, that title made an item, and the bar of
    // message 22 made an item with the key x and the label Mehr.
    for (const char* entry : {"20 \"\"", "20 \"Projekt\"", "22 \"x\\0Mehr\""}) {
        // Each catalog holds a single entry, so the other messages keep their built-in text; that
        // is why the refusal below is expected in English.
        WriteContents("Locale/Catalogs/deutsch/spoolsteward.catalog", std::string("version 4\n") + entry + "\n");
        OpenMessages();
        RequesterAnswers answers({0});
        OpenMainWindow();
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Cannot create menus"}) << entry;
        EXPECT_EQ(mainWindow, nullptr) << entry;
        EXPECT_EQ(menuStrip, nullptr) << entry;
        // Closes the catalog before the next round writes the file anew; OpenMessages then reads
        // the new entry.
        CloseMessages();
    }
}

}  // namespace
