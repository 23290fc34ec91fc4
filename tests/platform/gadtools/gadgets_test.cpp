// GadTools gadgets in the demo window, driven by injected pointer and key
// events: the list view and its render hook, the cycle gadget, buttons,
// text and number fields, disabled gadgets, attributes without a window.
#include "demo_window.h"
#include "display/type_text.h"
#include "host/bridge_gadgets.h"
#include "host/bridge_windows.h"
#include "host/protocol/bridge_protocol.h"

namespace {

using Gadgets = DemoWindow;

TEST_F(Gadgets, ListViewDrawsOnlyVisibleRowsThroughTheHook) {
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], window, nullptr, GTLV_Selected, 2, TAG_DONE);
    ASSERT_EQ(draws.size(), 5u);  // 20 entries, room for 5
    const Gadget* g = gadgets[LIST];
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].node, &nodes[i]);
        EXPECT_EQ(draws[i].state, i == 2 ? static_cast<ULONG>(LVR_SELECTED) : static_cast<ULONG>(LVR_NORMAL));
        EXPECT_EQ(draws[i].bounds.MinX, g->LeftEdge + 2);
        EXPECT_EQ(draws[i].bounds.MaxX, g->LeftEdge + g->Width - 18 - 3);
        EXPECT_EQ(draws[i].bounds.MinY, g->TopEdge + 2 + static_cast<LONG>(i) * RowHeight());
        EXPECT_EQ(draws[i].bounds.MaxY, draws[i].bounds.MinY + RowHeight() - 1);
    }
    // The hook's drawing reaches the screen: the selected row in FILLPEN.
    EXPECT_EQ(ScreenPen(X(LIST, 10), Y(LIST, 2 + 2 * RowHeight() + 3)), dri->dri_Pens[FILLPEN]);
    EXPECT_EQ(ScreenPen(X(LIST, 10), Y(LIST, 2 + 1 * RowHeight() + 3)), dri->dri_Pens[BACKGROUNDPEN]);
}

TEST_F(Gadgets, ClickSelectsTheRowUnderThePointer) {
    Click(LIST, 20, 2 + 3 * RowHeight() + 4);
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].address, gadgets[LIST]);
    EXPECT_EQ(ups[0].code, 3);
    EXPECT_EQ(Get(LIST, GTLV_Selected), 3u);
    // Below the last entry of a short list nothing is selected.
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], window, nullptr, GTLV_Labels, ~0UL, TAG_DONE);
    while (nodes.size() > 2) {
        IExec->Remove(&nodes.back());
        nodes.pop_back();
    }
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], window, nullptr, GTLV_Labels, &entries, TAG_DONE);
    Click(LIST, 20, 2 + 4 * RowHeight() + 4);
    EXPECT_TRUE(Only(GtDrain(), IDCMP_GADGETUP).empty());
}

TEST_F(Gadgets, AttributesWorkWithoutAWindow) {
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], nullptr, nullptr, GTLV_Selected, 12, GTLV_MakeVisible, 12, TAG_DONE);
    EXPECT_TRUE(draws.empty());
    LONG selected = -5, top = -5;
    EXPECT_EQ(IGadTools->GT_GetGadgetAttrs(gadgets[LIST], nullptr, nullptr, GTLV_Selected, &selected, GTLV_Top, &top,
                                           TAG_DONE),
              2);
    EXPECT_EQ(selected, 12);
    EXPECT_EQ(top, 8);  // 12 is the last of the five rows shown
    IGadTools->GT_SetGadgetAttrs(gadgets[LIST], nullptr, nullptr, GTLV_Selected, ~0UL, TAG_DONE);
    EXPECT_EQ(Get(LIST, GTLV_Selected), 0xFFFFFFFFu);
    IGadTools->GT_SetGadgetAttrs(gadgets[CYCLE], nullptr, nullptr, GTCY_Active, 1, TAG_DONE);
    EXPECT_EQ(Get(CYCLE, GTCY_Active), 1u);
}

TEST_F(Gadgets, WheelAndScrollerMoveTheRows) {
    host::InjectMove(X(LIST, 30), Y(LIST, 20));
    host::InjectKeyStroke(NM_WHEEL_DOWN, 0);
    host::InjectKeyStroke(NM_WHEEL_DOWN, 0);
    auto keys = Only(GtDrain(), IDCMP_RAWKEY);
    EXPECT_EQ(keys.size(), 4u);  // the program still sees the wheel
    EXPECT_EQ(Get(LIST, GTLV_Top), 2u);
    draws.clear();
    host::InjectMove(X(LIST, 30), Y(LIST, 20));
    host::InjectKeyStroke(NM_WHEEL_UP, 0);
    GtDrain();
    EXPECT_EQ(Get(LIST, GTLV_Top), 1u);
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].node, &nodes[1]);
    // The down arrow at the bottom of the scroller, then the knob dragged to the end.
    const Gadget* g = gadgets[LIST];
    Click(LIST, g->Width - 9, g->Height - 3);
    EXPECT_EQ(Get(LIST, GTLV_Top), 2u);
    host::InjectDrag(X(LIST, g->Width - 9), Y(LIST, 4 + 2 * (g->Height - 2 * 13) / 20 + 4), X(LIST, g->Width - 9),
                     Y(LIST, g->Height + 200));
    host::WaitInputIdle();
    EXPECT_EQ(Get(LIST, GTLV_Top), 15u);  // the last five of twenty
    // A click in the empty part above the knob pages up.
    Click(LIST, g->Width - 9, 3);
    EXPECT_EQ(Get(LIST, GTLV_Top), 11u);
    EXPECT_TRUE(Only(GtDrain(), IDCMP_GADGETUP).empty());
}

TEST_F(Gadgets, CycleStepsOnClickAndBackWithShift) {
    Click(CYCLE, 30, 5);
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].code, 1);
    Click(CYCLE, 30, 5);
    EXPECT_EQ(Only(GtDrain(), IDCMP_GADGETUP).at(0).code, 0);  // wraps round
    Click(CYCLE, 30, 5, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(Only(GtDrain(), IDCMP_GADGETUP).at(0).code, 1);
    EXPECT_EQ(Get(CYCLE, GTCY_Active), 1u);
}

TEST_F(Gadgets, ButtonFiresOnReleaseInsideOnly) {
    const Gadget* b = gadgets[BUTTON];
    host::InjectMove(X(BUTTON, 10), Y(BUTTON, 5));
    host::InjectButton(X(BUTTON, 10), Y(BUTTON, 5), SELECTDOWN);
    host::WaitInputIdle();
    EXPECT_EQ(ScreenPen(X(BUTTON, 3), Y(BUTTON, 3)), dri->dri_Pens[FILLPEN]);  // drawn pressed
    host::InjectMove(X(BUTTON, b->Width + 30), Y(BUTTON, 5), IEQUALIFIER_LEFTBUTTON);
    host::WaitInputIdle();
    EXPECT_EQ(ScreenPen(X(BUTTON, 3), Y(BUTTON, 3)), dri->dri_Pens[BACKGROUNDPEN]);
    host::InjectButton(X(BUTTON, b->Width + 30), Y(BUTTON, 5), SELECTUP);
    EXPECT_TRUE(Only(GtDrain(), IDCMP_GADGETUP).empty());
    Click(BUTTON, 10, 5);
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].address, gadgets[BUTTON]);
}

TEST_F(Gadgets, ButtonAndCycleImagesShowPressedAndReleasedLooks) {
    Gadget* b = gadgets[BUTTON];
    ASSERT_NE(b->GadgetRender, nullptr);
    ASSERT_NE(b->SelectRender, nullptr);
    IIntuition->DrawImageState(window->RPort, static_cast<Image*>(b->SelectRender), b->LeftEdge, b->TopEdge,
                               IDS_SELECTED, dri);
    EXPECT_EQ(ScreenPen(X(BUTTON, 3), Y(BUTTON, 3)), dri->dri_Pens[FILLPEN]);
    EXPECT_EQ(ScreenPen(X(BUTTON, 0), Y(BUTTON, 0)), dri->dri_Pens[SHADOWPEN]);
    IIntuition->DrawImageState(window->RPort, static_cast<Image*>(b->GadgetRender), b->LeftEdge, b->TopEdge, IDS_NORMAL,
                               dri);
    EXPECT_EQ(ScreenPen(X(BUTTON, 3), Y(BUTTON, 3)), dri->dri_Pens[BACKGROUNDPEN]);
    EXPECT_EQ(ScreenPen(X(BUTTON, 0), Y(BUTTON, 0)), dri->dri_Pens[SHINEPEN]);
    // The cycle gadget has them too: a double click may show it pressed for a moment.
    Gadget* c = gadgets[CYCLE];
    ASSERT_NE(c->SelectRender, nullptr);
    IIntuition->DrawImageState(window->RPort, static_cast<Image*>(c->SelectRender), c->LeftEdge, c->TopEdge,
                               IDS_SELECTED, dri);
    EXPECT_EQ(ScreenPen(X(CYCLE, c->Width - 3), Y(CYCLE, 2)), dri->dri_Pens[FILLPEN]);
    IGadTools->GT_RefreshWindow(window, nullptr);
    EXPECT_EQ(ScreenPen(X(CYCLE, c->Width - 3), Y(CYCLE, 2)), dri->dri_Pens[BACKGROUNDPEN]);
}

TEST_F(Gadgets, DisabledGadgetsIgnoreInput) {
    for (int which : {LIST, CYCLE, BUTTON, STRING})
        IGadTools->GT_SetGadgetAttrs(gadgets[which], window, nullptr, GA_Disabled, TRUE, TAG_DONE);
    Click(LIST, 20, 4);
    Click(CYCLE, 30, 5);
    Click(BUTTON, 10, 5);
    Click(STRING, 10, 5);
    Type("x");
    EXPECT_TRUE(Only(GtDrain(), IDCMP_GADGETUP).empty());
    EXPECT_EQ(Get(LIST, GTLV_Selected), 0xFFFFFFFFu);
    EXPECT_EQ(Get(CYCLE, GTCY_Active), 0u);
    EXPECT_EQ(Text(STRING), "Letter");
    EXPECT_EQ(Get(BUTTON, GA_Disabled), 1u);
    IGadTools->GT_SetGadgetAttrs(gadgets[BUTTON], window, nullptr, GA_Disabled, FALSE, TAG_DONE);
    Click(BUTTON, 10, 5);
    EXPECT_EQ(Only(GtDrain(), IDCMP_GADGETUP).size(), 1u);
}

TEST_F(Gadgets, StringFieldEditsWithTheUsualKeys) {
    Click(STRING, 150, 5);  // the cursor goes to the end
    Type("s");
    host::InjectKeyStroke(0x4F, 0);                   // left
    host::InjectKeyStroke(0x41, 0);                   // backspace removes the 'r'
    host::InjectKeyStroke(0x4F, IEQUALIFIER_LSHIFT);  // to the start
    host::InjectKeyStroke(0x46, 0);                   // del removes the 'L'
    host::InjectKeyStroke(0x20, IEQUALIFIER_RSHIFT);  // 'A'
    host::WaitInputIdle();
    EXPECT_EQ(Text(STRING), "Aettes");
    EXPECT_TRUE(Only(GtDrain(), IDCMP_GADGETUP).empty());
    Type("bcd");  // at most 8 characters: the last is refused
    EXPECT_EQ(Text(STRING), "Abcettes");
    host::InjectKeyStroke(0x44, 0);  // Return leaves the field
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].address, gadgets[STRING]);
    Type("zz");  // no longer active
    EXPECT_EQ(Text(STRING), "Abcettes");
    // ActivateGadget lets the program start the editing; text set later is cut to the maximum.
    IGadTools->GT_SetGadgetAttrs(gadgets[STRING], window, nullptr, GTST_String, "a much longer name", TAG_DONE);
    EXPECT_EQ(Text(STRING), "a much l");
    IGadTools->GT_SetGadgetAttrs(gadgets[STRING], window, nullptr, GTST_String, "ab", TAG_DONE);
    EXPECT_TRUE(IIntuition->ActivateGadget(gadgets[STRING], window, nullptr));
    Type("c");
    EXPECT_EQ(Text(STRING), "abc");
}

TEST_F(Gadgets, IntegerFieldTakesOnlyANumber) {
    EXPECT_EQ(Get(INTEGER, GTIN_Number), 3u);
    ASSERT_TRUE(IIntuition->ActivateGadget(gadgets[INTEGER], window, nullptr));
    host::InjectKeyStroke(0x41, 0);  // backspace
    host::InjectKeyStroke(0x4F, IEQUALIFIER_LSHIFT);
    Type("-4x2");  // the letter is refused
    host::InjectKeyStroke(0x44, 0);
    EXPECT_EQ(Only(GtDrain(), IDCMP_GADGETUP).size(), 1u);
    EXPECT_EQ(static_cast<LONG>(Get(INTEGER, GTIN_Number)), -42);
    IGadTools->GT_SetGadgetAttrs(gadgets[INTEGER], nullptr, nullptr, GTIN_Number, 12345, TAG_DONE);
    EXPECT_EQ(Get(INTEGER, GTIN_Number), 1234u);  // four characters at most
}

TEST_F(Gadgets, EscLeavesAFieldAndReachesTheWindowAsAKey) {
    ASSERT_TRUE(IIntuition->ActivateGadget(gadgets[STRING], window, nullptr));
    host::InjectKeyStroke(0x45, 0);
    std::vector<ReceivedMessage> got = GtDrain();
    EXPECT_TRUE(Only(got, IDCMP_GADGETUP).empty());
    auto keys = Only(got, IDCMP_RAWKEY);
    ASSERT_EQ(keys.size(), 2u);  // the press the field gave back, and the release
    EXPECT_EQ(keys[0].code, 0x45);
    Type("zz");  // no longer active
    EXPECT_EQ(Text(STRING), "Letter");
}

TEST_F(Gadgets, AClickOutsideAnActiveFieldGoesOnToTheButtonItHits) {
    ASSERT_TRUE(IIntuition->ActivateGadget(gadgets[STRING], window, nullptr));
    Click(BUTTON, 10, 5);
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].address, gadgets[BUTTON]);
    Type("zz");  // the field is no longer active
    EXPECT_EQ(Text(STRING), "Letter");
}

TEST_F(Gadgets, RefreshCallsRedrawTheGadgets) {
    // Paint over the button, then let GT_RefreshWindow restore it.
    IGraphics->SetAPen(window->RPort, dri->dri_Pens[SHADOWPEN]);
    IGraphics->RectFill(window->RPort, gadgets[BUTTON]->LeftEdge, gadgets[BUTTON]->TopEdge,
                        gadgets[BUTTON]->LeftEdge + 20, gadgets[BUTTON]->TopEdge + 8);
    IGadTools->GT_RefreshWindow(window, nullptr);
    EXPECT_EQ(ScreenPen(X(BUTTON, 3), Y(BUTTON, 3)), dri->dri_Pens[BACKGROUNDPEN]);
    EXPECT_EQ(draws.size(), 5u);
    draws.clear();
    IGadTools->GT_BeginRefresh(window);
    IGadTools->GT_EndRefresh(window, TRUE);
    EXPECT_EQ(draws.size(), 5u);
}

TEST_F(Gadgets, BevelBoxesRaisedAndRecessed) {
    IGadTools->DrawBevelBox(window->RPort, 300, 40, 40, 20, GT_VisualInfo, vi, TAG_DONE);
    EXPECT_EQ(ScreenPen(kWinLeft + 300, kWinTop + 40), dri->dri_Pens[SHINEPEN]);
    EXPECT_EQ(ScreenPen(kWinLeft + 339, kWinTop + 59), dri->dri_Pens[SHADOWPEN]);
    IGadTools->DrawBevelBox(window->RPort, 300, 40, 40, 20, GT_VisualInfo, vi, GTBB_Recessed, TRUE, TAG_DONE);
    EXPECT_EQ(ScreenPen(kWinLeft + 300, kWinTop + 40), dri->dri_Pens[SHADOWPEN]);
    EXPECT_EQ(ScreenPen(kWinLeft + 339, kWinTop + 59), dri->dri_Pens[SHINEPEN]);
}

TEST_F(Gadgets, CreationFailsDownTheChain) {
    NewGadget ng{};
    ng.ng_VisualInfo = vi;
    EXPECT_EQ(IGadTools->CreateGadget(BUTTON_KIND, nullptr, &ng, TAG_DONE), nullptr);
    EXPECT_EQ(IGadTools->CreateGadget(99, gadgets[GENERIC], &ng, TAG_DONE), nullptr);
    // The generic gadget is a plain one for the program to shape.
    EXPECT_EQ(gadgets[GENERIC]->GadgetType & GTYP_GTYPEMASK, GTYP_BOOLGADGET);
    EXPECT_EQ(gadgets[GENERIC]->MutualExclude, 0u);
}

TEST_F(Gadgets, HostSideTypesIntoTheActiveField) {
    IGadTools->GT_SetGadgetAttrs(gadgets[STRING], window, nullptr, GTST_String, "", TAG_DONE);
    ASSERT_TRUE(IIntuition->ActivateGadget(gadgets[STRING], window, nullptr));
    EXPECT_FALSE(host::TypeText("\x01"));  // no key gives it: nothing is typed
    ASSERT_TRUE(host::TypeText("Mo 7!\r"));
    auto ups = Only(GtDrain(), IDCMP_GADGETUP);
    EXPECT_EQ(Text(STRING), "Mo 7!");
    EXPECT_EQ(ups.size(), 1u);
}

// A backslash, a tab and a newline in a field or a title travel through
// the bridge's lists escaped, and read back as they were.
TEST_F(Gadgets, TheBridgeListsCarryBackslashesTabsAndNewlinesIntact) {
    const std::string odd = "a\\b\tc\nd";
    IGadTools->GT_SetGadgetAttrs(gadgets[STRING], window, nullptr, GTST_String, odd.c_str(), TAG_DONE);
    IIntuition->SetWindowTitles(window, odd.c_str(), reinterpret_cast<CONST_STRPTR>(-1));
    bool ok = false;
    std::string gadgetList, windowList;
    ASSERT_TRUE(bridge::ServeGadgets({"gadgets"}, &ok, &gadgetList));
    ASSERT_TRUE(ok) << gadgetList;
    ASSERT_TRUE(bridge::ServeWindows({"windows"}, &ok, &windowList));
    for (const std::string* list : {&gadgetList, &windowList}) {
        EXPECT_TRUE(bridge::FieldIsClean(*list)) << *list;  // one field of the answer line
    }
    EXPECT_NE(bridge::UnescapeText(gadgetList).find("\nstring " + odd + "\n"), std::string::npos) << gadgetList;
    EXPECT_EQ(bridge::UnescapeText(windowList), odd + " [active]");
}

}  // namespace
