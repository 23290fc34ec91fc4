// Menus of the active window, shown while the right mouse button is held.
//
// Design notes. Two states: Idle, and Shown (the right button went down
// over a window that has a strip and no RMBTRAP). In Shown the title bar
// of the strip and the panel of the menu under the pointer are borderless
// windows in front of everything, so that composition and damage work as
// for any window. Moving highlights; a left click on an enabled item picks
// it at once (check marks follow) and stays Shown, so several items can be
// picked in one action; releasing the right button over an enabled item
// picks it too and returns to Idle, sending IDCMP_MENUPICK with the first
// pick (MENUNULL when there was none), each pick naming the next through
// NextSelect. EndMenusOf returns to Idle without a message.
//
// Note: sub-items are tracked through ItemAddress and command keys, but
// no sub-item panels are shown; no caller has sub-menus.
#include "intuition/menu_strip.h"

#include <cstring>
#include <vector>

#include "intuition/intuition_state.h"
#include "keymap/default_keymap.h"
#include "utility/latin1_case.h"

namespace intui {

namespace {

// Tracks one menu action at a time in the shared state `ms`, which nearly every function below
// reads. StartMenus fills it and opens the bar, Hover moves the highlight and swaps panels, Pick
// grows the chain of picks, and Finish closes the windows and clears it. The drawing helpers find
// their pens and menus through `ms.window`, so they can run only between StartMenus and Finish.
// Command keys and the host side go through PickAlone, which borrows the same state briefly and
// therefore requires that no menus are shown.
struct MenuState {
    bool shown = false;
    Window* window = nullptr;  // whose strip is shown
    Window* bar = nullptr;
    Window* panel = nullptr;
    LONG menu = -1;  // number of the menu whose panel is open
    LONG item = -1;  // highlighted item, -1 none
    UWORD first = MENUNULL;
    MenuItem* last = nullptr;  // the latest pick of the chain
};
MenuState ms;

// One pixel for the frame that DrawPanel draws and one of air inside it. Item positions count from
// inside this border, so drawing adds it and hit testing in Hover subtracts it.
constexpr LONG kPanelBorder = 2;

Menu* MenuAt(Menu* strip, LONG n) {
    for (LONG i = 0; strip != nullptr; strip = strip->NextMenu, ++i) {
        if (i == n) return strip;
    }
    return nullptr;
}

// Gives null for a null menu and for a number past the last item, so callers can pass MenuAt's
// result straight in.
MenuItem* ItemAt(Menu* menu, LONG n) {
    if (menu == nullptr) return nullptr;
    MenuItem* item = menu->FirstItem;
    for (LONG i = 0; item != nullptr && i < n; ++i) item = item->NextItem;
    return item;
}

const DrawInfo* Dri() {
    return &StateOf(ms.window->WScreen)->drawInfo;
}
UBYTE Pen(ULONG which) {
    return static_cast<UBYTE>(Dri()->dri_Pens[which]);
}

// May return null. StartMenus then gives up the whole action, while OpenPanel just goes on without
// a panel.
Window* OpenPlain(Screen* s, LONG left, LONG top, LONG width, LONG height) {
    const TagItem tags[] = {
        {WA_Left, static_cast<uintptr_t>(left)},
        {WA_Top, static_cast<uintptr_t>(top)},
        {WA_Width, static_cast<uintptr_t>(width)},
        {WA_Height, static_cast<uintptr_t>(height)},
        {WA_CustomScreen, reinterpret_cast<uintptr_t>(s)},
        {WA_Flags, WFLG_BORDERLESS | WFLG_SMART_REFRESH | WFLG_NOCAREREFRESH},
        {TAG_DONE, 0},
    };
    return OpenWindowTagList(tags);
}

// Works on a copy of the window's RastPort, so the font, pens and patterns set while drawing stay
// out of the window's own. JAM1 leaves the pixels between the glyphs alone, which lets text lie on
// a highlight, and the null pattern makes fills solid.
RastPort TextPort(Window* w) {
    RastPort rp = *w->RPort;
    gfx::SetFont(&rp, StateOf(w->WScreen)->font);
    rp.DrawMode = JAM1;
    rp.AreaPtrn = nullptr;
    return rp;
}

void DrawBar() {
    RastPort rp = TextPort(ms.bar);
    rp.FgPen = Pen(BARBLOCKPEN);
    gfx::RectFill(&rp, 0, 0, ms.bar->Width - 1, ms.bar->Height - 1);
    rp.FgPen = Pen(BARTRIMPEN);
    gfx::Move(&rp, 0, ms.bar->Height - 1);
    gfx::Draw(&rp, ms.bar->Width - 1, ms.bar->Height - 1);
    LONG n = 0;
    for (Menu* m = ms.window->MenuStrip; m != nullptr; m = m->NextMenu, ++n) {
        // `ms.menu` is -1 until the pointer has first met a title, so the bar starts with nothing
        // highlighted.
        bool hot = n == ms.menu;
        if (hot) {
            rp.FgPen = Pen(BARDETAILPEN);
            // Stops at Height - 2 because the last row holds the trim line drawn above; the
            // ghosting below stops there for the same reason.
            gfx::RectFill(&rp, m->LeftEdge, 0, m->LeftEdge + m->Width - 1, ms.bar->Height - 2);
        }
        rp.FgPen = Pen(hot ? BARBLOCKPEN : BARDETAILPEN);
        ULONG len = static_cast<ULONG>(std::strlen(m->MenuName));
        gfx::Move(&rp, m->LeftEdge + 4, 1 + rp.TxBaseline);
        gfx::Text(&rp, m->MenuName, len);
        if (!(m->Flags & MENUENABLED)) {
            // AreaPtSz 1 means a pattern of two rows. Each row sets every fourth pixel and the
            // second is shifted by two, so a quarter of the title is overpainted with the bar's
            // own colour. The copy `g` keeps the pattern away from the titles still to be drawn.
            static UWORD ghost[] = {0x8888, 0x2222};
            RastPort g = rp;
            g.FgPen = Pen(BARBLOCKPEN);
            g.AreaPtrn = ghost;
            g.AreaPtSz = 1;
            gfx::RectFill(&g, m->LeftEdge, 0, m->LeftEdge + m->Width - 1, ms.bar->Height - 2);
        }
    }
}

// Both strokes are drawn twice, one row apart, to make them two pixels thick. With y 0 and h 10,
// mid is 5 and the first pass runs (2,5), (5,8), (11,1).
void DrawCheck(RastPort* rp, LONG x, LONG y, LONG h) {
    // A tick: short stroke down to the right, long stroke up.
    LONG mid = y + h / 2;
    gfx::Move(rp, x + 2, mid);
    gfx::Draw(rp, x + 5, mid + 3);
    gfx::Draw(rp, x + 11, mid - 4);
    gfx::Move(rp, x + 2, mid + 1);
    gfx::Draw(rp, x + 5, mid + 4);
    gfx::Draw(rp, x + 11, mid - 3);
}

// The command key: a framed "A" for the Amiga key, then the key itself.
void DrawCommand(RastPort* rp, LONG right, LONG y, LONG h, char key) {
    char text[2] = {key, 0};
    LONG kw = gfx::TextLength(rp, text, 1);
    LONG box = rp->TxHeight;
    LONG x = right - kw - box - 4;
    LONG top = y + (h - box) / 2;
    gfx::Move(rp, x, top);
    gfx::Draw(rp, x + box - 2, top);
    gfx::Draw(rp, x + box - 2, top + box - 1);
    gfx::Draw(rp, x, top + box - 1);
    gfx::Draw(rp, x, top);
    LONG aw = gfx::TextLength(rp, "A", 1);
    gfx::Move(rp, x + (box - 1 - aw) / 2, top + rp->TxBaseline);
    gfx::Text(rp, "A", 1);
    gfx::Move(rp, right - kw, top + rp->TxBaseline);
    gfx::Text(rp, text, 1);
}

// The caller passes `enabled` already combined with the state of the menu. The order of the steps
// matters: background, highlight, contents, marks, and last the ghosting, which has to cover all
// of them.
void DrawItem(RastPort* rp, MenuItem* item, bool hot, bool enabled) {
    LONG x = kPanelBorder + item->LeftEdge, y = kPanelBorder + item->TopEdge;
    rp->FgPen = Pen(BARBLOCKPEN);
    gfx::RectFill(rp, x, y, x + item->Width - 1, y + item->Height - 1);
    if (!(item->Flags & ITEMTEXT) && item->ItemFill == nullptr) {
        // A separator: an engraved line across the panel.
        LONG mid = y + item->Height / 2;
        rp->FgPen = Pen(SHADOWPEN);
        gfx::Move(rp, x + 2, mid - 1);
        gfx::Draw(rp, x + item->Width - 3, mid - 1);
        rp->FgPen = Pen(SHINEPEN);
        gfx::Move(rp, x + 2, mid);
        gfx::Draw(rp, x + item->Width - 3, mid);
        // Leaves before the highlight, so a separator under the pointer looks no different;
        // HotItem refuses it as a pick too.
        return;
    }
    if (hot && enabled) {
        rp->FgPen = Pen(FILLPEN);
        gfx::RectFill(rp, x, y, x + item->Width - 1, y + item->Height - 1);
    }
    UBYTE textPen = Pen(hot && enabled ? FILLTEXTPEN : BARDETAILPEN);
    if (item->Flags & ITEMTEXT) {
        auto* text = static_cast<IntuiText*>(item->ItemFill);
        for (IntuiText* t = text; t != nullptr; t = t->NextText) {
            RastPort r = *rp;
            // Overrides whatever pen the text record names, so that text stays readable on both
            // the plain and the highlighted background.
            r.FgPen = textPen;
            gfx::Move(&r, x + t->LeftEdge, y + t->TopEdge + r.TxBaseline);
            if (t->IText != nullptr) gfx::Text(&r, t->IText, static_cast<ULONG>(std::strlen(t->IText)));
        }
    } else {
        DrawImageState(rp, static_cast<Image*>(item->ItemFill), x, y, hot ? IDS_SELECTED : IDS_NORMAL, Dri());
    }
    // The pen still holds the background or highlight colour from the fills, in which the tick and
    // the command key would be invisible.
    rp->FgPen = textPen;
    if ((item->Flags & CHECKIT) && (item->Flags & CHECKED)) DrawCheck(rp, x, y, item->Height);
    if ((item->Flags & COMMSEQ) && item->Command != 0)
        DrawCommand(rp, x + item->Width - 4, y, item->Height, item->Command);
    if (!enabled) {
        static UWORD ghost[] = {0x8888, 0x2222};
        RastPort g = *rp;
        g.FgPen = Pen(BARBLOCKPEN);
        g.AreaPtrn = ghost;
        g.AreaPtSz = 1;
        gfx::RectFill(&g, x, y, x + item->Width - 1, y + item->Height - 1);
    }
}

void DrawPanel() {
    if (ms.panel == nullptr) return;
    Menu* m = MenuAt(ms.window->MenuStrip, ms.menu);
    RastPort rp = TextPort(ms.panel);
    rp.FgPen = Pen(BARBLOCKPEN);
    gfx::RectFill(&rp, 0, 0, ms.panel->Width - 1, ms.panel->Height - 1);
    rp.FgPen = Pen(BARDETAILPEN);
    gfx::Move(&rp, 0, 0);
    gfx::Draw(&rp, ms.panel->Width - 1, 0);
    gfx::Draw(&rp, ms.panel->Width - 1, ms.panel->Height - 1);
    gfx::Draw(&rp, 0, ms.panel->Height - 1);
    gfx::Draw(&rp, 0, 0);
    LONG n = 0;
    // A disabled menu still opens its panel, but with every item ghosted whatever its own flag
    // says.
    bool menuOn = (m->Flags & MENUENABLED) != 0;
    for (MenuItem* item = m->FirstItem; item != nullptr; item = item->NextItem, ++n)
        DrawItem(&rp, item, n == ms.item, menuOn && (item->Flags & ITEMENABLED));
}

// Clears the highlighted item with the panel, since the number means nothing without it. `ms.menu`
// stays, and OpenPanel sets it next.
void ClosePanel() {
    if (ms.panel != nullptr) CloseWindow(ms.panel);
    ms.panel = nullptr;
    ms.item = -1;
}

void OpenPanel(LONG n) {
    ClosePanel();
    ms.menu = n;
    Menu* m = MenuAt(ms.window->MenuStrip, n);
    // A menu without items keeps its number in `ms.menu`, so its title is highlighted with no
    // panel below.
    if (m == nullptr || m->FirstItem == nullptr) return;
    LONG w = 0, h = 0;
    // The panel must hold the furthest right and bottom edges of the items, which need not belong
    // to the last one.
    for (MenuItem* item = m->FirstItem; item != nullptr; item = item->NextItem) {
        w = std::max<LONG>(w, item->LeftEdge + item->Width);
        h = std::max<LONG>(h, item->TopEdge + item->Height);
    }
    Screen* s = ms.window->WScreen;
    LONG width = w + 2 * kPanelBorder, height = h + 2 * kPanelBorder;
    // Shifts the panel left when it would pass the screen's right edge: on a 640 wide screen, a
    // panel 124 wide under a title at 600 opens at 516. A panel wider than the screen gives a
    // negative value here, which the next line raises to 0.
    LONG left = std::min<LONG>(m->LeftEdge, s->Width - width);
    ms.panel = OpenPlain(s, std::max<LONG>(0, left), ms.bar->Height, width, height);
    DrawPanel();
}

// Which menu title and which item lie under the screen point.
void Hover(LONG x, LONG y) {
    if (y < ms.bar->Height) {
        LONG n = 0;
        for (Menu* m = ms.window->MenuStrip; m != nullptr; m = m->NextMenu, ++n) {
            // Only a title other than the open one leads to a new panel. Over the open title, or
            // between titles, the panel stays and just the item highlight is dropped below.
            if (x >= m->LeftEdge && x < m->LeftEdge + m->Width && n != ms.menu) {
                OpenPanel(n);
                DrawBar();
                return;
            }
        }
    }
    LONG item = -1;
    if (ms.panel != nullptr) {
        // From screen to item coordinates: with the panel at (40,11), the point (50,25) becomes px
        // 8, py 12.
        LONG px = x - ms.panel->LeftEdge - kPanelBorder, py = y - ms.panel->TopEdge - kPanelBorder;
        LONG n = 0;
        for (MenuItem* it = MenuAt(ms.window->MenuStrip, ms.menu)->FirstItem; it != nullptr; it = it->NextItem, ++n) {
            // The right and bottom edges are exclusive, so items that touch never both match.
            // Disabled items and separators count as well; HotItem sorts them out at the pick.
            if (px >= it->LeftEdge && px < it->LeftEdge + it->Width && py >= it->TopEdge &&
                py < it->TopEdge + it->Height)
                item = n;
        }
    }
    // Pointer movement arrives far more often than the item changes, so the panel is redrawn only
    // on a change.
    if (item != ms.item) {
        ms.item = item;
        DrawPanel();
    }
}

// Toggles or sets the check mark and appends the item to the chain.
void Pick(MenuItem* item, UWORD number) {
    if (item->Flags & CHECKIT) {
        if (item->Flags & MENUTOGGLE)
            item->Flags ^= CHECKED;
        else
            item->Flags |= CHECKED;
    }
    for (UWORD n = ms.first; n != MENUNULL;) {
        MenuItem* seen = ItemAddress(ms.window->MenuStrip, n);
        if (seen == item) return;  // picked twice: reported once
        n = seen->NextSelect;
    }
    // The item may carry a link from an earlier action, which would lead the program past the end
    // of this chain.
    item->NextSelect = MENUNULL;
    if (ms.last == nullptr)
        ms.first = number;
    else
        ms.last->NextSelect = number;
    ms.last = item;
}

// Turns the highlight into something pickable, and writes `*number` only when it returns an item.
// Number packs menu, item and sub-item into one word: menu 1, item 2 and no sub-item give 1 + 2 *
// 32 + 31 * 2048 = 0xF841.
MenuItem* HotItem(UWORD* number) {
    if (ms.item < 0) return nullptr;
    Menu* m = MenuAt(ms.window->MenuStrip, ms.menu);
    MenuItem* item = ItemAt(m, ms.item);
    // The item is tested first because it is null whenever the menu is, and only then may the
    // menu's flags be read.
    if (item == nullptr || !(m->Flags & MENUENABLED) || !(item->Flags & ITEMENABLED)) return nullptr;
    if (!(item->Flags & ITEMTEXT) && item->ItemFill == nullptr) return nullptr;
    *number = static_cast<UWORD>(FULLMENUNUM(ms.menu, ms.item, NOSUB));
    return item;
}

void StartMenus(Window* w, LONG x, LONG y) {
    // Starts with an empty chain, and `ms.window` must be set before any drawing, since the pens
    // come from its screen.
    ms = MenuState{};
    ms.shown = true;
    ms.window = w;
    w->Flags |= WFLG_MENUSTATE;
    Screen* s = w->WScreen;
    ms.bar = OpenPlain(s, 0, 0, s->Width, s->BarHeight + 1);
    if (ms.bar == nullptr) {
        // Without a bar nothing can be shown, so the state returns to Idle and MenuMouseEvent lets
        // the button press go on to others.
        w->Flags &= ~WFLG_MENUSTATE;
        ms = MenuState{};
        return;
    }
    DrawBar();
    // The pointer may already be over a title, whose menu then opens without waiting for a
    // movement.
    Hover(x, y);
}

void Finish(bool report, UWORD qualifier) {
    Window* w = ms.window;
    ClosePanel();
    if (ms.bar != nullptr) CloseWindow(ms.bar);
    // Saved before the reset wipes the chain's start. The message goes out last, when the windows
    // are closed and the state is Idle again.
    UWORD first = ms.first;
    ms = MenuState{};
    w->Flags &= ~WFLG_MENUSTATE;
    if (report) SendIDCMP(w, IDCMP_MENUPICK, first, qualifier, nullptr);
}

// One item picked outside a menu action: a command key or the host side.
void PickAlone(Window* w, MenuItem* item, UWORD number, UWORD qualifier) {
    ms.window = w;
    ms.first = MENUNULL;
    ms.last = nullptr;
    Pick(item, number);
    UWORD first = ms.first;
    ms = MenuState{};
    SendIDCMP(w, IDCMP_MENUPICK, first, qualifier, nullptr);
}

}  // namespace

// The inverse of FULLMENUNUM. A number that names only a menu gives null, as does one past the end
// of the strip, of the items or of the sub-items.
MenuItem* ItemAddress(const Menu* strip, ULONG number) {
    if (number == MENUNULL || ITEMNUM(number) == NOITEM) return nullptr;
    Menu* m = MenuAt(const_cast<Menu*>(strip), MENUNUM(number));
    MenuItem* item = ItemAt(m, ITEMNUM(number));
    if (item == nullptr || SUBNUM(number) == NOSUB) return item;
    MenuItem* sub = item->SubItem;
    for (ULONG i = 0; sub != nullptr && i < SUBNUM(number); ++i) sub = sub->NextItem;
    return sub;
}

bool MenusShown() {
    return ms.shown;
}

bool MenuMouseEvent(InputEvent* ie, LONG x, LONG y) {
    if (!ms.shown) {
        if (ie->ie_Code != MENUDOWN) return false;
        Window* w = M().activeWindow;
        if (w == nullptr || w->MenuStrip == nullptr || (w->Flags & WFLG_RMBTRAP) || BlockedByRequester(w)) return false;
        StartMenus(w, x, y);
        // False when the bar could not be opened, so that the event is not swallowed for nothing.
        return ms.shown;
    }
    switch (ie->ie_Code) {
        case IECODE_NOBUTTON:
            Hover(x, y);
            break;
        case SELECTDOWN: {
            // Tracks the pointer once more, so that the pick goes by the place of the click and
            // not by the last movement seen.
            Hover(x, y);
            UWORD number;
            if (MenuItem* item = HotItem(&number)) {
                Pick(item, number);
                // Shows the changed check mark at once, since the panel stays open after this
                // pick.
                DrawPanel();
            }
            break;
        }
        case MENUUP: {
            Hover(x, y);
            UWORD number;
            if (MenuItem* item = HotItem(&number)) Pick(item, number);
            Finish(true, ie->ie_Qualifier);
            break;
        }
        default:
            break;
    }
    // While menus are shown every mouse event ends here, even one that changes nothing, so no
    // window below reacts to it.
    return true;
}

bool MenuKeyEvent(InputEvent* ie) {
    if ((ie->ie_Code & IECODE_UP_PREFIX) || !(ie->ie_Qualifier & (IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND)))
        return false;
    Window* w = M().activeWindow;
    if (w == nullptr || w->MenuStrip == nullptr || BlockedByRequester(w) || ms.shown) return false;
    char c = 0;
    // With Shift, so that a key such as '?' is reached; letters compare in either case.
    UWORD shift = ie->ie_Qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT);
    // Keys that yield no character, or more than one, cannot be command keys and pass on.
    if (keymap::MapDefault(ie->ie_Code, shift, &c, 1) != 1) return false;
    LONG mn = 0;
    for (Menu* m = w->MenuStrip; m != nullptr; m = m->NextMenu, ++mn) {
        // The skipped menu is still counted in `mn`, because numbers go by position in the strip
        // and not by what is enabled.
        if (!(m->Flags & MENUENABLED)) continue;
        LONG in = 0;
        for (MenuItem* item = m->FirstItem; item != nullptr; item = item->NextItem, ++in) {
            MenuItem* subs = item->SubItem;
            LONG sn = -1;
            // Visits the item itself with `sn` -1, then its sub-items from 0 upwards. The step
            // reads `sn` before it is raised, so the first step goes to `subs` and later ones to
            // NextItem.
            for (MenuItem* it = item; it != nullptr; it = (sn < 0 ? subs : it->NextItem), ++sn) {
                if (!(it->Flags & COMMSEQ) || !(it->Flags & ITEMENABLED)) continue;
                // The cast to UBYTE keeps Latin-1 letters above 127 from turning negative where
                // char is signed.
                if (utility::ToUpper(static_cast<UBYTE>(it->Command)) != utility::ToUpper(static_cast<UBYTE>(c)))
                    continue;
                // A sub-item is out of reach while its parent item is disabled, even if its own
                // flag is set.
                if (sn >= 0 && !(item->Flags & ITEMENABLED)) continue;
                PickAlone(w, it, static_cast<UWORD>(FULLMENUNUM(mn, in, sn < 0 ? NOSUB : sn)), ie->ie_Qualifier);
                return true;
            }
        }
    }
    return false;
}

// Compares exact strings, and of an item only its first text; sub-items are not searched. It
// returns false while the user has menus open, since PickAlone needs the state for itself.
bool ChooseMenuItem(Window* w, const char* menuTitle, const char* itemLabel) {
    if (w == nullptr || menuTitle == nullptr || itemLabel == nullptr) return false;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (ms.shown) return false;
    LONG mn = 0;
    for (Menu* m = w->MenuStrip; m != nullptr; m = m->NextMenu, ++mn) {
        if (std::strcmp(m->MenuName, menuTitle) != 0 || !(m->Flags & MENUENABLED)) continue;
        LONG in = 0;
        for (MenuItem* it = m->FirstItem; it != nullptr; it = it->NextItem, ++in) {
            auto* text = (it->Flags & ITEMTEXT) ? static_cast<IntuiText*>(it->ItemFill) : nullptr;
            if (text == nullptr || text->IText == nullptr || std::strcmp(text->IText, itemLabel) != 0) continue;
            // The first item with the label decides: if it is disabled the search ends, even if a
            // later one has the same label. A disabled menu, in contrast, is passed over and a
            // later one with the same title can still match.
            if (!(it->Flags & ITEMENABLED)) return false;
            PickAlone(w, it, static_cast<UWORD>(FULLMENUNUM(mn, in, NOSUB)), 0);
            return true;
        }
    }
    return false;
}

// Copies the strings under the lock, so the result stays valid if the program changes its strip
// afterwards. Menus that share the title all add their items.
std::vector<std::string> EnabledMenuLabels(Window* w, const char* menuTitle) {
    std::vector<std::string> labels;
    if (w == nullptr) return labels;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    for (Menu* m = w->MenuStrip; m != nullptr; m = m->NextMenu) {
        if (!(m->Flags & MENUENABLED) || m->MenuName == nullptr) continue;
        if (menuTitle == nullptr) {
            labels.emplace_back(m->MenuName);
            continue;
        }
        if (std::strcmp(m->MenuName, menuTitle) != 0) continue;
        for (MenuItem* it = m->FirstItem; it != nullptr; it = it->NextItem) {
            auto* text = (it->Flags & ITEMTEXT) ? static_cast<IntuiText*>(it->ItemFill) : nullptr;
            if (text != nullptr && text->IText != nullptr && (it->Flags & ITEMENABLED))
                labels.emplace_back(text->IText);
        }
    }
    return labels;
}

void EndMenusOf(Window* w) {
    // Takes no lock itself; ClearMenuStripMethod calls it with the display lock held. Check marks
    // set by picks already made stay, though the program gets no message about them.
    if (ms.shown && ms.window == w) Finish(false, 0);
}

BOOL SetMenuStripMethod(IntuitionIFace*, Window* w, Menu* menu) {
    if (w == nullptr) return FALSE;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    w->MenuStrip = menu;
    return TRUE;
}

void ClearMenuStripMethod(IntuitionIFace*, Window* w) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    // Has to come before the strip is dropped, because tracking and drawing walk `MenuStrip` for
    // as long as menus are shown.
    EndMenusOf(w);
    w->MenuStrip = nullptr;
}

BOOL ResetMenuStripMethod(IntuitionIFace* self, Window* w, Menu* menu) {
    return SetMenuStripMethod(self, w, menu);
}

MenuItem* ItemAddressMethod(IntuitionIFace*, const Menu* strip, ULONG number) {
    return ItemAddress(strip, number);
}

namespace {

// Changes only the flag, which drawing and picking read the next time they run. A number without
// an item part switches the whole menu and leaves the items' own flags as they were, so they count
// again once the menu is back on.
void EnableMenu(Window* w, ULONG number, bool on) {
    if (w == nullptr) return;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (ITEMNUM(number) == NOITEM) {
        if (Menu* m = MenuAt(w->MenuStrip, MENUNUM(number)))
            m->Flags = on ? m->Flags | MENUENABLED : m->Flags & ~MENUENABLED;
        return;
    }
    if (MenuItem* item = ItemAddress(w->MenuStrip, number))
        item->Flags = on ? item->Flags | ITEMENABLED : item->Flags & ~ITEMENABLED;
}

}  // namespace

void OnMenuMethod(IntuitionIFace*, Window* w, ULONG number) {
    EnableMenu(w, number, true);
}
void OffMenuMethod(IntuitionIFace*, Window* w, ULONG number) {
    EnableMenu(w, number, false);
}

}  // namespace intui
