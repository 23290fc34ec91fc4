// BOOPSI and gadgets: a private class made on buttongclass that handles
// press, move off and release as a title bar button does; a custom gadget
// driven by a hook with OM_SET and ObtainGIRPort; system images and
// frames; the optional title bar image class.
#include "support/display_fixture.h"

namespace {

// The hooks below are plain functions, as a program's are.
IntuitionIFace* intuition = nullptr;
// SetUp fills both pointers before the test body runs, and the hooks rely on that: they have no
// test object to take the interfaces from.
GraphicsIFace* graphics = nullptr;

class Boopsi : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        intuition = IIntuition;
        graphics = IGraphics;
    }
};

// Counts the methods it sees and passes all of them to buttongclass.
struct Seen {
    int renders = 0;
    int hits = 0;
};
// Shared by every object of the class, because the dispatcher is given nothing of the test's own.
// A test that counts has to reset it first.
Seen seen;

// The hook passed in is the class itself, as cl_Dispatcher is the first member of IClass; that is
// why the cast works. Counting happens before the method is passed on.
uintptr_t CountingDispatcher(Hook* hook, APTR object, APTR message) {
    auto* cl = reinterpret_cast<IClass*>(hook);
    auto msg = static_cast<Msg>(message);
    if (msg->MethodID == GM_RENDER) ++seen.renders;
    if (msg->MethodID == GM_HITTEST) ++seen.hits;
    // The superclass is found from cl, so it has to be the class this dispatcher belongs to. Its
    // result goes back unchanged, which keeps the button's behaviour intact.
    return intuition->IDoSuperMethodA(cl, object, msg);
}

TEST_F(Boopsi, PrivateButtonClassFiresOnlyWhenReleasedOverIt) {
    seen = {};
    IClass* cl = IIntuition->MakeClass(nullptr, "buttongclass", nullptr, 0, 0);
    ASSERT_NE(cl, nullptr);
    // Set before the first NewObject, since even the creation of an object is a method that goes
    // through the dispatcher.
    cl->cl_Dispatcher.h_Entry = CountingDispatcher;
    auto* g =
        static_cast<Gadget*>(IIntuition->NewObject(cl, nullptr, GA_Left, 20, GA_Top, 40, GA_Width, 60, GA_Height, 20,
                                                   GA_RelVerify, TRUE, GA_UserData, 77, GA_Text, "Go", TAG_DONE));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GadgetType & GTYP_GTYPEMASK, GTYP_CUSTOMGADGET);
    // For a custom gadget MutualExclude holds the hook to call, and here that is the class.
    EXPECT_EQ(reinterpret_cast<IClass*>(g->MutualExclude), cl);
    Window* w = OpenTestWindow(0, 20, 300, 200, WFLG_ACTIVATE, IDCMP_GADGETUP | IDCMP_GADGETDOWN);
    ASSERT_NE(w, nullptr);
    IIntuition->AddGadget(w, g, 0);
    // Adding a gadget to an open window does not draw it, so it is drawn here; the count of 1
    // keeps the refresh to this gadget.
    IIntuition->RefreshGList(g, w, nullptr, 1);
    EXPECT_GT(seen.renders, 0);
    // The window's top is at 20 and the gadget sits at 20, 40 in it, so its corner is at 20, 60 on
    // the screen. This point is one pixel further in, on the button's background and off the
    // frame.
    EXPECT_EQ(ScreenPen(21, 61), dri->dri_Pens[BACKGROUNDPEN]);
    // Press, move off, release: nothing fires and the button is drawn released.
    host::InjectButton(30, 65, SELECTDOWN);
    // Input is handled by another task, so the flag and the pixel are only valid once it has
    // caught up.
    host::WaitInputIdle();
    EXPECT_TRUE(g->Flags & GFLG_SELECTED);
    EXPECT_EQ(ScreenPen(21, 61), dri->dri_Pens[FILLPEN]);
    host::InjectMove(200, 150, IEQUALIFIER_LEFTBUTTON);
    host::InjectButton(200, 150, SELECTUP);
    // Empty although the window listens for both gadget messages: GA_RelVerify reports only a
    // release over the gadget, and without GA_Immediate the press is not reported.
    EXPECT_TRUE(Drain(w).empty());
    EXPECT_FALSE(g->Flags & GFLG_SELECTED);
    EXPECT_EQ(ScreenPen(21, 61), dri->dri_Pens[BACKGROUNDPEN]);
    // Press, move off and back on, release: it fires.
    host::InjectButton(30, 65, SELECTDOWN);
    host::InjectMove(200, 150, IEQUALIFIER_LEFTBUTTON);
    host::InjectMove(31, 66, IEQUALIFIER_LEFTBUTTON);
    host::InjectButton(31, 66, SELECTUP);
    auto msgs = Drain(w);
    ASSERT_EQ(Classes(msgs), std::vector<ULONG>{IDCMP_GADGETUP});
    EXPECT_EQ(msgs[0].address, g);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g->UserData), 77u);
    EXPECT_GT(seen.hits, 0);
    // Taken out before the window closes, because the gadget lives on as an object and is disposed
    // of separately.
    IIntuition->RemoveGList(w, g, 1);
    IIntuition->CloseWindow(w);
    EXPECT_FALSE(IIntuition->FreeClass(cl));  // an object is left
    // The order matters: the class can be freed only when its last object is gone.
    IIntuition->DisposeObject(g);
    EXPECT_TRUE(IIntuition->FreeClass(cl));
}

TEST_F(Boopsi, SystemImagesFollowTheirSize) {
    auto* size = static_cast<Image*>(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, dri, SYSIA_Which,
                                                           SIZEIMAGE, SYSIA_Size, SYSISIZE_MEDRES, TAG_DONE));
    auto* depth = static_cast<Image*>(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, dri, SYSIA_Which,
                                                            DEPTHIMAGE, SYSIA_Size, SYSISIZE_LOWRES, TAG_DONE));
    ASSERT_NE(size, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(size->Height, 10);
    ULONG width = 0;
    EXPECT_TRUE(IIntuition->GetAttr(IA_Width, depth, &width));
    EXPECT_EQ(width, 17u);
    // The depth image follows the title bar of the screen in DrawInfo, not a fixed height, so a
    // larger screen font makes it taller.
    EXPECT_EQ(depth->Height, screen->BarHeight + 1);
    EXPECT_EQ(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_Which, SIZEIMAGE, TAG_DONE), nullptr);  // no DrawInfo
    // A DrawInfo is given this time, so the refusal is due to the image kind: sysiclass has no
    // iconify image, and tbiclass supplies it.
    EXPECT_EQ(IIntuition->NewObject(nullptr, "sysiclass", SYSIA_DrawInfo, dri, SYSIA_Which, ICONIFYIMAGE, TAG_DONE),
              nullptr);
    IIntuition->DisposeObject(size);
    IIntuition->DisposeObject(depth);
}

TEST_F(Boopsi, RecessedFramesSwapTheirEdges) {
    // Without borders a point in the window is the same point on the screen, 20 lower. The frame
    // drawn at 10, 10 with 40 × 20 pixels thus covers 10, 30 to 49, 49.
    Window* w = OpenTestWindow(0, 20, 200, 100, WFLG_BORDERLESS, 0);
    auto* frame = static_cast<Image*>(
        IIntuition->NewObject(nullptr, "frameiclass", IA_Width, 40, IA_Height, 20, IA_EdgesOnly, TRUE, TAG_DONE));
    ASSERT_NE(frame, nullptr);
    IIntuition->DrawImageState(w->RPort, frame, 10, 10, IDS_NORMAL, dri);
    EXPECT_EQ(ScreenPen(10, 30), dri->dri_Pens[SHINEPEN]);   // top left, raised
    EXPECT_EQ(ScreenPen(49, 49), dri->dri_Pens[SHADOWPEN]);  // bottom right
    IIntuition->DrawImageState(w->RPort, frame, 10, 10, IDS_SELECTED, dri);
    EXPECT_EQ(ScreenPen(10, 30), dri->dri_Pens[SHADOWPEN]);  // selected: recessed
    // The state is normal again for the next drawing, so the swapped edge can only come from this
    // attribute.
    IIntuition->SetAttrs(frame, IA_Recessed, TRUE, TAG_DONE);
    IIntuition->DrawImageState(w->RPort, frame, 10, 10, IDS_NORMAL, dri);
    EXPECT_EQ(ScreenPen(10, 30), dri->dri_Pens[SHADOWPEN]);
    IIntuition->DisposeObject(frame);
    IIntuition->CloseWindow(w);
}

TEST_F(Boopsi, TitleBarImageClassComesWithItsLibrary) {
    SetLibraryAbsent("images/titlebar.image", TRUE);
    EXPECT_EQ(IExec->OpenLibrary("images/titlebar.image", 40), nullptr);
    // The class belongs to the library, so without it the name tbiclass is unknown and NewObject
    // gives nothing.
    EXPECT_EQ(IIntuition->NewObject(nullptr, "tbiclass", SYSIA_Which, ICONIFYIMAGE, SYSIA_DrawInfo, dri, TAG_DONE),
              nullptr);
    SetLibraryAbsent("images/titlebar.image", FALSE);
    Library* lib = IExec->OpenLibrary("images/titlebar.image", 40);
    ASSERT_NE(lib, nullptr);
    auto* image = static_cast<Image*>(
        IIntuition->NewObject(nullptr, "tbiclass", SYSIA_Which, ICONIFYIMAGE, SYSIA_DrawInfo, dri, TAG_DONE));
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->Width, 0);
    // The image goes before the library is closed, because its class comes from there.
    IIntuition->DisposeObject(image);
    IExec->CloseLibrary(lib);
}

// A custom gadget as a program makes one: a plain Gadget with a hook.
struct Gauge {
    // The width of the filled bar in pixels, counted from the gadget's left edge.
    ULONG level = 0;
    int renders = 0;
    int updates = 0;
};

// Intuition calls this for each method of the gadget. The state is reached through h_Data, so one
// function could serve several gauges, each with a hook of its own.
uintptr_t GaugeHook(Hook* hook, APTR object, APTR message) {
    auto* gauge = static_cast<Gauge*>(hook->h_Data);
    auto* g = static_cast<Gadget*>(object);
    auto msg = static_cast<Msg>(message);
    switch (msg->MethodID) {
        case GM_RENDER: {
            auto* r = reinterpret_cast<gpRender*>(msg);
            ++gauge->renders;
            RastPort* rp = r->gpr_RPort;
            rp->FgPen = static_cast<UBYTE>(r->gpr_GInfo->gi_DrInfo->dri_Pens[FILLPEN]);
            // RectFill includes its right and bottom edges, hence the -1: a level of 40 from left
            // edge 10 fills the columns 10 to 49.
            graphics->RectFill(rp, g->LeftEdge, g->TopEdge, g->LeftEdge + static_cast<LONG>(gauge->level) - 1,
                               g->TopEdge + g->Height - 1);
            return 0;
        }
        case OM_SET: {
            auto* set = reinterpret_cast<opSet*>(msg);
            // Takes the value of the first tag without looking at its name, so the level has to be
            // the first attribute passed.
            gauge->level = static_cast<ULONG>(set->ops_AttrList[0].ti_Data);
            // There is no RastPort when the gadget is set without a window. The level is kept even
            // so, and the next rendering shows it.
            if (RastPort* rp = intuition->ObtainGIRPort(set->ops_GInfo)) {
                ++gauge->updates;
                gpRender r{GM_RENDER, set->ops_GInfo, rp, GREDRAW_UPDATE};
                // Draws through the same code as a full refresh, so an update also counts as a
                // rendering.
                GaugeHook(hook, object, &r);
                // Each port obtained must be released, and only here is there one to release.
                intuition->ReleaseGIRPort(rp);
            }
            return 1;
        }
        default:
            return 0;  // no hit: clicks do nothing
    }
}

TEST_F(Boopsi, HookGadgetRendersAndTakesAttributes) {
    Gauge gauge;
    Hook hook{};
    hook.h_Entry = GaugeHook;
    hook.h_Data = &gauge;
    Gadget g{};
    g.LeftEdge = 10;
    g.TopEdge = 30;
    g.Width = 100;
    g.Height = 12;
    g.Flags = GFLG_GADGHNONE;
    g.GadgetType = GTYP_CUSTOMGADGET;
    // This is where Intuition looks for the hook of a custom gadget. Hook, gauge and gadget are
    // all locals, so the window must be closed before they go.
    g.MutualExclude = reinterpret_cast<uintptr_t>(&hook);
    Window* w =
        IIntuition->OpenWindowTags(WA_Left, 0, WA_Top, 20, WA_Width, 200, WA_Height, 100, WA_Gadgets, &g, WA_IDCMP,
                                   IDCMP_GADGETUP | IDCMP_MOUSEBUTTONS, WA_Flags, WFLG_ACTIVATE, TAG_DONE);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gauge.renders, 1);
    // The result is what the hook returned for OM_SET, which shows that the call reached it.
    EXPECT_EQ(IIntuition->SetGadgetAttrs(&g, w, nullptr, TAG_USER + 2, 40, TAG_DONE), 1u);
    EXPECT_EQ(gauge.updates, 1);
    // The window adds 20 to the height, so this is the gadget's top row. Column 49 is the last one
    // filled at level 40, and column 50 the first one not.
    EXPECT_EQ(ScreenPen(10 + 39, 20 + 30), dri->dri_Pens[FILLPEN]);
    EXPECT_NE(ScreenPen(10 + 40, 20 + 30), dri->dri_Pens[FILLPEN]);
    EXPECT_EQ(IIntuition->SetGadgetAttrs(&g, nullptr, nullptr, TAG_USER + 2, 50, TAG_DONE), 1u);
    EXPECT_EQ(gauge.updates, 1);  // no window, no drawing
    // On the screen the gadget spans 10 to 109 across and 50 to 61 down, so the click lies well
    // inside it, and only the hook's answer of 0 lets it through. Press and release then make the
    // two messages.
    host::InjectClick(20, 55);
    auto msgs = Drain(w);
    ASSERT_EQ(msgs.size(), 2u);  // the click went to the window, not the gauge
    EXPECT_EQ(msgs[0].cls, IDCMP_MOUSEBUTTONS);
    IIntuition->CloseWindow(w);
}

}  // namespace
