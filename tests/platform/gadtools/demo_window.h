// A demo window that holds one gadget of every kind GadTools offers here,
// with a menu strip, on the headless screen; tests drive it with injected
// input as a user would.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/gadtools.h"
#include "support/display_fixture.h"

// What the list view's render hook saw, one entry per call.
struct RowDraw {
    // Points into DemoWindow::nodes, so tests can compare it with &nodes[i]; it is good only while
    // that vector keeps its storage.
    Node* node;
    // The state as the list view passed it: LVR_NORMAL, or another value such as LVR_SELECTED.
    ULONG state;
    // Window coordinates with both edges inclusive: a row 8 pixels high at MinY 32 has MaxY 39.
    Rectangle bounds;
};

// SetUp builds from the bottom up: visual info, list entries, render hook, gadgets, menus, then
// the window that uses them all. Tests inject input at points from X and Y, collect the answers
// with GtDrain, and read the resulting state with Get, Text or the draws the hook recorded.
class DemoWindow : public DisplayTest {
protected:
    // Indexes into gadgets, in the order BuildGadgets creates them; GADGET_COUNT must stay last
    // because it sizes the array.
    enum { LIST, CYCLE, BUTTON, STRING, INTEGER, GENERIC, GADGET_COUNT };
    static constexpr LONG kWinLeft = 20, kWinTop = 30;

    void SetUp() override {
        DisplayTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base class failure has to
        // be checked here.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("gadtools.library", IGadTools), nullptr);
        // Set before the window opens, because drawing the list view calls RenderRow, which finds
        // the fixture through this pointer.
        current = this;
        vi = IGadTools->GetVisualInfoA(screen, nullptr);
        ASSERT_NE(vi, nullptr);
        IExec->NewList(&entries);
        names.reserve(1000);
        for (int i = 0; i < entryCount(); ++i) names.push_back("Entry " + std::to_string(i));
        // The list links the addresses of these elements and each node points at the text of its
        // string. Both vectors therefore get their full size first; growing either one later could
        // move what the list refers to.
        nodes.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            nodes[i].ln_Name = names[i].data();
            IExec->AddTail(&entries, &nodes[i]);
        }
        renderHook.h_Entry = RenderRow;
        BuildGadgets();
        BuildMenus();
        window = IIntuition->OpenWindowTags(WA_Left, kWinLeft, WA_Top, kWinTop, WA_Width, 420, WA_Height, 300, WA_Title,
                                            "Demo", WA_Flags,
                                            WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE |
                                                WFLG_SIMPLE_REFRESH | WFLG_NEWLOOKMENUS,
                                            WA_IDCMP,
                                            IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MENUPICK | IDCMP_RAWKEY |
                                                IDCMP_REFRESHWINDOW | IDCMP_MOUSEBUTTONS,
                                            WA_Gadgets, glist, TAG_DONE);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(IIntuition->SetMenuStrip(window, menus));
        // GadTools needs this call once after a window opens with its gadgets. The messages and
        // row draws of the opening are then discarded, so that a test counts only what it causes
        // itself.
        IGadTools->GT_RefreshWindow(window, nullptr);
        Drain(window);
        draws.clear();
    }
    void TearDown() override {
        // The window is null when SetUp stopped early. Otherwise it must let go of the strip and
        // close before the menus and gadgets it refers to are freed; the visual info they were
        // made with goes last.
        if (window != nullptr) {
            IIntuition->ClearMenuStrip(window);
            IIntuition->CloseWindow(window);
        }
        IGadTools->FreeMenus(menus);
        IGadTools->FreeGadgets(glist);
        IGadTools->FreeVisualInfo(vi);
        DisplayTest::TearDown();
    }
    // A derived fixture can override this for a longer or shorter list; SetUp runs after
    // construction, so the override is the one called.
    virtual int entryCount() { return 20; }

    // One NewGadget serves all the gadgets, so a field keeps its value until it is set again. Each
    // call gets the previous gadget and links the new one behind it.
    void BuildGadgets() {
        Gadget* g = IGadTools->CreateContext(&glist);
        ASSERT_NE(g, nullptr);
        NewGadget ng{};
        ng.ng_VisualInfo = vi;
        ng.ng_TextAttr = screen->Font;
        ng.ng_LeftEdge = 10;
        ng.ng_TopEdge = 30;
        ng.ng_Width = 220;
        // Room for exactly five rows plus a border of 2 pixels above and below, 44 pixels for a
        // font 8 high. Tests count on five visible rows.
        ng.ng_Height = static_cast<WORD>(5 * RowHeight() + 4);
        g = gadgets[LIST] =
            IGadTools->CreateGadget(LISTVIEW_KIND, g, &ng, GTLV_Labels, &entries, GTLV_ShowSelected, nullptr,
                                    GTLV_CallBack, &renderHook, GTLV_ScrollWidth, 18, TAG_DONE);
        // Each line starts 6 pixels below the one before. With a font 8 high the list ends at 30 +
        // 44, so the cycle gadget and button sit at 80, the string field at 100 and the number
        // field at 120.
        ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + ng.ng_Height + 6);
        ng.ng_Height = static_cast<WORD>(RowHeight() + 6);
        ng.ng_Width = 110;
        ng.ng_Flags = PLACETEXT_IN;
        g = gadgets[CYCLE] = IGadTools->CreateGadget(CYCLE_KIND, g, &ng, GTCY_Labels, cycleLabels, TAG_DONE);
        ng.ng_LeftEdge = 130;
        // GT_Underscore makes the underscore a marker for the command letter S, not part of the
        // label.
        ng.ng_GadgetText = "_Stop";
        g = gadgets[BUTTON] = IGadTools->CreateGadget(BUTTON_KIND, g, &ng, GT_Underscore, '_', TAG_DONE);
        ng.ng_LeftEdge = 80;
        ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + ng.ng_Height + 6);
        ng.ng_Width = 160;
        ng.ng_GadgetText = "Name";
        ng.ng_Flags = PLACETEXT_LEFT;
        // "Letter" fills six of the eight characters, which leaves a test room to type two more.
        g = gadgets[STRING] =
            IGadTools->CreateGadget(STRING_KIND, g, &ng, GTST_String, "Letter", GTST_MaxChars, 8, TAG_DONE);
        ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + ng.ng_Height + 6);
        ng.ng_GadgetText = "Count";
        g = gadgets[INTEGER] = IGadTools->CreateGadget(INTEGER_KIND, g, &ng, GTIN_Number, 3, GTIN_MaxChars, 4,
                                                       STRINGA_Justification, GACT_STRINGCENTER, TAG_DONE);
        ng.ng_TopEdge = static_cast<WORD>(ng.ng_TopEdge + ng.ng_Height + 6);
        // Cleared because ng still carries "Count" from the number field.
        ng.ng_GadgetText = nullptr;
        g = gadgets[GENERIC] = IGadTools->CreateGadget(GENERIC_KIND, g, &ng, TAG_DONE);
        // One check is enough for the chain: CreateGadget returns null when the previous gadget is
        // null, so an earlier failure arrives here.
        ASSERT_NE(g, nullptr);
    }
    void BuildMenus() {
        // Position decides the menu numbers and separators count too: Quit is item 2 of menu 0.
        // The last column is the user data by which Picks tells the items apart.
        static const NewMenu description[] = {
            {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
            {NM_ITEM, "About ...", "?", 0, 0, reinterpret_cast<APTR>(1)},
            {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
            {NM_ITEM, "Quit", "Q", 0, 0, reinterpret_cast<APTR>(2)},
            {NM_TITLE, "Jobs", nullptr, 0, 0, nullptr},
            {NM_ITEM, "Print ...", "P", 0, 0, reinterpret_cast<APTR>(3)},
            {NM_ITEM, "Rename ...", "R", NM_ITEMDISABLED, 0, reinterpret_cast<APTR>(4)},
            {NM_ITEM, "Locked", nullptr, CHECKIT | MENUTOGGLE, 0, reinterpret_cast<APTR>(5)},
            {NM_TITLE, "Settings", nullptr, 0, 0, nullptr},
            {NM_ITEM, "Create Icons?", "I", CHECKIT | MENUTOGGLE | CHECKED, 0, reinterpret_cast<APTR>(6)},
            {NM_ITEM, "Auto Form Feed?", "F", CHECKIT | MENUTOGGLE, 0, reinterpret_cast<APTR>(7)},
            {NM_END, nullptr, nullptr, 0, 0, nullptr},
        };
        menus = IGadTools->CreateMenusA(description, nullptr);
        ASSERT_NE(menus, nullptr);
        ASSERT_TRUE(IGadTools->LayoutMenus(menus, vi, GTMN_NewLookMenus, TRUE, TAG_DONE));
    }

    // Static because a hook entry is a plain function; the fixture is reached through current.
    // Each draw is recorded, then the row is filled and its name drawn over it.
    static uintptr_t RenderRow(Hook*, APTR node, APTR message) {
        auto* msg = static_cast<LVDrawMsg*>(message);
        if (msg->lvdm_MethodID != LV_DRAW) return LVCB_UNKNOWN;
        current->draws.push_back({static_cast<Node*>(node), msg->lvdm_State, msg->lvdm_Bounds});
        auto* pens = msg->lvdm_DrawInfo->dri_Pens;
        current->IGraphics->SetAPen(msg->lvdm_RastPort, pens[msg->lvdm_State == LVR_NORMAL ? BACKGROUNDPEN : FILLPEN]);
        current->IGraphics->RectFill(msg->lvdm_RastPort, msg->lvdm_Bounds.MinX, msg->lvdm_Bounds.MinY,
                                     msg->lvdm_Bounds.MaxX, msg->lvdm_Bounds.MaxY);
        const char* name = static_cast<Node*>(node)->ln_Name;
        current->IGraphics->SetAPen(msg->lvdm_RastPort, pens[msg->lvdm_State == LVR_NORMAL ? TEXTPEN : FILLTEXTPEN]);
        // Text draws from the baseline, so the font's baseline is added to the row's top: MinY 32
        // and baseline 6 give y 38.
        current->IGraphics->Move(msg->lvdm_RastPort, msg->lvdm_Bounds.MinX + 2,
                                 msg->lvdm_Bounds.MinY + msg->lvdm_RastPort->TxBaseline);
        current->IGraphics->Text(msg->lvdm_RastPort, name, static_cast<ULONG>(std::strlen(name)));
        return LVCB_OK;
    }

    LONG RowHeight() const { return screen->Font->ta_YSize; }
    // Screen coordinates of a point inside a gadget, relative to its box.
    LONG X(int which, LONG dx) const { return kWinLeft + gadgets[which]->LeftEdge + dx; }
    // With dy 2 in the list view this is 30 + 30 + 2 = 62, the first line of the top row.
    LONG Y(int which, LONG dy) const { return kWinTop + gadgets[which]->TopEdge + dy; }
    void Click(int which, LONG dx, LONG dy, UWORD qualifier = 0) {
        host::InjectClick(X(which, dx), Y(which, dy), qualifier);
        host::WaitInputIdle();
    }
    // The messages now at the window's port, taken with GT_GetIMsg.
    std::vector<ReceivedMessage> GtDrain() {
        host::WaitInputIdle();
        std::vector<ReceivedMessage> out;
        while (IntuiMessage* m = IGadTools->GT_GetIMsg(window->UserPort)) {
            out.push_back({m->Class, m->Code, m->Qualifier, m->IAddress, m->MouseX, m->MouseY, m->Seconds, m->Micros});
            // The fields are copied first because the message belongs to its sender again after
            // the reply.
            IGadTools->GT_ReplyIMsg(m);
        }
        return out;
    }
    static std::vector<ReceivedMessage> Only(const std::vector<ReceivedMessage>& msgs, ULONG cls) {
        std::vector<ReceivedMessage> out;
        for (const auto& m : msgs) {
            if (m.cls == cls) out.push_back(m);
        }
        return out;
    }
    ULONG Get(int which, Tag tag) {
        // Comes back unchanged if the call stores nothing, so a missing answer does not look like
        // a small index.
        ULONG value = 0xDEADBEEF;
        IGadTools->GT_GetGadgetAttrs(gadgets[which], window, nullptr, tag, &value, TAG_DONE);
        return value;
    }
    std::string Text(int which) {
        STRPTR text = nullptr;
        IGadTools->GT_GetGadgetAttrs(gadgets[which], window, nullptr, GTST_String, &text, TAG_DONE);
        // Copied into a string of its own, so later editing of the field does not alter the
        // result.
        return text != nullptr ? text : "<none>";
    }
    // Sends each key without a qualifier, and waits at the end so that the field can be read at
    // once.
    void Type(const char* keys) {
        for (const char* k = keys; *k != 0; ++k) {
            LONG raw = host::RawKeyByName(std::string(1, *k));
            ASSERT_GE(raw, 0) << *k;
            host::InjectKeyStroke(static_cast<UWORD>(raw), 0);
        }
        host::WaitInputIdle();
    }

    static inline DemoWindow* current = nullptr;
    GadToolsIFace* IGadTools = nullptr;
    APTR vi = nullptr;
    // Head of the chain that owns the gadgets; the pointers in gadgets lead into it and are not
    // freed singly.
    Gadget* glist = nullptr;
    Gadget* gadgets[GADGET_COUNT] = {};
    Menu* menus = nullptr;
    Window* window = nullptr;
    List entries;
    std::vector<std::string> names;
    std::vector<Node> nodes;
    Hook renderHook{};
    std::vector<RowDraw> draws;
    // The null ends the labels, leaving two states, so a step on from 1 wraps to 0.
    const char* cycleLabels[3] = {"Paused", "Active", nullptr};
};
