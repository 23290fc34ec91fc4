// Menus from a NewMenu description: CreateMenusA makes the Menu and
// MenuItem records (each followed by its user data, as
// GTMENUITEM_USERDATA expects), LayoutMenusA places them for the screen's
// font, FreeMenus frees the whole strip.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "gadtools/gt_calls.h"

namespace gadtools {

namespace {

// Turns a flat NewMenu array into linked menus, items and sub-items, gives them positions and
// frees them again. CreateMenusA gathers the records and string copies in one Strip and registers
// it in a map under the strip's first Menu. LayoutMenusA then walks the finished links and
// measures the texts to set edges and sizes. FreeMenus finds the Strip through that same first
// Menu and drops it whole. The map is shared between calls, so stripsMutex guards it.
struct GTMenu {
    Menu menu;
    APTR userData;
};
struct GTItem {
    MenuItem item;
    APTR userData;
};

// Everything one strip owns.
struct Strip {
    // Held through pointers so that a record keeps its address while the vectors grow; the links
    // and ItemFill point straight at the records.
    std::vector<std::unique_ptr<GTMenu>> menus;
    std::vector<std::unique_ptr<GTItem>> items;
    std::vector<std::unique_ptr<IntuiText>> texts;
    // A short std::string may hold its characters inside the object, so moving the string itself
    // would leave the kept c_str() pointers dangling.
    std::vector<std::unique_ptr<std::string>> names;
};

std::mutex stripsMutex;
std::map<Menu*, Strip*> strips;

// Copies the text, so the program's label need not outlive CreateMenusA. A null label still yields
// a valid C string, which strlen in the layout needs.
CONST_STRPTR Keep(Strip* s, CONST_STRPTR text) {
    s->names.push_back(std::make_unique<std::string>(text != nullptr ? text : ""));
    return s->names.back()->c_str();
}

constexpr LONG kSeparatorHeight = 6;
constexpr LONG kTitleGap = 6;

}  // namespace

// The array must end with NM_END. A nullptr return from inside the loop lets the unique_ptr free
// what was built so far.
Menu* CreateMenusA(const NewMenu* nm, const TagItem*) {
    if (nm == nullptr) return nullptr;
    auto strip = std::make_unique<Strip>();
    Menu* lastMenu = nullptr;
    MenuItem* lastItem = nullptr;
    MenuItem* lastSub = nullptr;
    for (; nm->nm_Type != NM_END; ++nm) {
        if (nm->nm_Type == NM_TITLE) {
            auto m = std::make_unique<GTMenu>();
            m->menu.MenuName = Keep(strip.get(), nm->nm_Label);
            m->menu.Flags = (nm->nm_Flags & NM_MENUDISABLED) ? 0 : MENUENABLED;
            m->userData = nm->nm_UserData;
            if (lastMenu != nullptr) lastMenu->NextMenu = &m->menu;
            lastMenu = &m->menu;
            // Ends the previous menu's chains; an NM_SUB directly after a title is then refused
            // below.
            lastItem = lastSub = nullptr;
            strip->menus.push_back(std::move(m));
            continue;
        }
        if (nm->nm_Type != NM_ITEM && nm->nm_Type != NM_SUB) return nullptr;
        if (lastMenu == nullptr || (nm->nm_Type == NM_SUB && lastItem == nullptr)) return nullptr;
        auto it = std::make_unique<GTItem>();
        MenuItem& item = it->item;
        it->userData = nm->nm_UserData;
        item.NextSelect = MENUNULL;
        item.MutualExclude = nm->nm_MutualExclude;
        // NM_BARLABEL is a marker compared by address, so it is caught before Keep would read it
        // as text.
        if (nm->nm_Label == NM_BARLABEL) {
            item.Flags = HIGHNONE;  // a separator: no text, never picked
        } else {
            auto text = std::make_unique<IntuiText>();
            text->IText = const_cast<STRPTR>(Keep(strip.get(), nm->nm_Label));
            text->DrawMode = JAM1;
            item.ItemFill = text.get();
            strip->texts.push_back(std::move(text));
            item.Flags = ITEMTEXT | HIGHCOMP | ((nm->nm_Flags & NM_ITEMDISABLED) ? 0 : ITEMENABLED);
            item.Flags |= nm->nm_Flags & (CHECKIT | MENUTOGGLE | CHECKED);
            if (nm->nm_CommKey != nullptr && nm->nm_CommKey[0] != 0 && nm->nm_CommKey[0] != ' ') {
                item.Command = nm->nm_CommKey[0];
                item.Flags |= COMMSEQ;
            }
        }
        // ITEM A, SUB B, SUB C, ITEM D gives A.SubItem = B, B.NextItem = C and A.NextItem = D.
        if (nm->nm_Type == NM_ITEM) {
            if (lastItem != nullptr)
                lastItem->NextItem = &item;
            else
                lastMenu->FirstItem = &item;
            lastItem = &item;
            lastSub = nullptr;
        } else {
            if (lastSub != nullptr)
                lastSub->NextItem = &item;
            else
                lastItem->SubItem = &item;
            lastSub = &item;
        }
        strip->items.push_back(std::move(it));
    }
    if (strip->menus.empty()) return nullptr;
    Menu* first = &strip->menus.front()->menu;
    std::lock_guard<std::mutex> lock(stripsMutex);
    strips[first] = strip.release();
    return first;
}

// Needs the pointer CreateMenusA returned; a later menu of the strip is not a key of the map and
// is ignored.
void FreeMenus(Menu* menu) {
    if (menu == nullptr) return;
    Strip* s = nullptr;
    {
        std::lock_guard<std::mutex> lock(stripsMutex);
        auto found = strips.find(menu);
        if (found == strips.end()) return;
        s = found->second;
        strips.erase(found);
    }
    delete s;
}

namespace {

// Works in two passes, because the common width is known only after the last item has been
// measured.
void LayoutItems(MenuItem* first, RastPort* rp, LONG minWidth) {
    bool checks = false;
    LONG textWidth = 0, commandWidth = 0, top = 0;
    for (MenuItem* it = first; it != nullptr; it = it->NextItem) {
        checks = checks || (it->Flags & CHECKIT);
        if (it->Flags & ITEMTEXT) {
            auto* text = static_cast<IntuiText*>(it->ItemFill);
            textWidth = std::max<LONG>(textWidth,
                                       gfx::TextLength(rp, text->IText, static_cast<ULONG>(std::strlen(text->IText))));
        }
        if (it->Flags & COMMSEQ) {
            char key[2] = {it->Command, 0};
            commandWidth = std::max<LONG>(commandWidth, rp->TxHeight + gfx::TextLength(rp, key, 1) + 16);
        }
    }
    LONG indent = checks ? CHECKWIDTH : 6;
    // Without check marks, a text 60 wide and a command part of 32 give 6 + 60 + 32 + 10 = 108,
    // unless minWidth is larger.
    LONG width = std::max<LONG>(indent + textWidth + commandWidth + 10, minWidth);
    for (MenuItem* it = first; it != nullptr; it = it->NextItem) {
        it->LeftEdge = 0;
        it->TopEdge = static_cast<WORD>(top);
        it->Width = static_cast<WORD>(width);
        it->Height =
            static_cast<WORD>((it->Flags & ITEMTEXT) || it->ItemFill != nullptr ? rp->TxHeight + 2 : kSeparatorHeight);
        if (it->Flags & ITEMTEXT) {
            auto* text = static_cast<IntuiText*>(it->ItemFill);
            text->LeftEdge = static_cast<WORD>(indent);
            text->TopEdge = 1;
        }
        // A sub-list starts again at top 0 with its own width; no title sets a minimum for it.
        if (it->SubItem != nullptr) LayoutItems(it->SubItem, rp, 0);
        top += it->Height;
    }
}

}  // namespace

BOOL LayoutMenusA(Menu* menu, APTR visualInfo, const TagItem*) {
    auto* vi = static_cast<VisualInfo*>(visualInfo);
    if (menu == nullptr || vi == nullptr) return FALSE;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    TextFont* font = gfx::OpenFont(vi->screen->Font);
    if (font == nullptr) return FALSE;
    RastPort rp;
    gfx::InitRastPort(&rp);
    gfx::SetFont(&rp, font);
    // A title text 32 wide gives w = 40 at x = 4, so the next title starts at 4 + 40 + 6 = 50.
    LONG x = 4;
    for (Menu* m = menu; m != nullptr; m = m->NextMenu) {
        LONG w = gfx::TextLength(&rp, m->MenuName, static_cast<ULONG>(std::strlen(m->MenuName))) + 8;
        m->LeftEdge = static_cast<WORD>(x);
        m->TopEdge = 0;
        m->Width = static_cast<WORD>(w);
        m->Height = static_cast<WORD>(vi->screen->BarHeight);
        LayoutItems(m->FirstItem, &rp, w);
        x += w + kTitleGap;
    }
    gfx::CloseFont(font);
    return TRUE;
}

}  // namespace gadtools
