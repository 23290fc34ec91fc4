// Screens and windows: the default public screen and its draw info, the
// window's borders from the screen, IDCMP through the window's port,
// clipping, refresh on uncovering and resizing, backfill hooks.
#include <cstring>

#include "support/display_fixture.h"

namespace {

// Checks screens and windows through their public fields, the messages in a window's port and the
// pens of the composed screen. The fixture opens the screen from a DisplayConfig, which a test
// class can change by overriding Configure. Window tests open one or more windows, then draw,
// inject pointer events or call Intuition, and read the outcome back with Drain, ScreenPen or
// ComposeScreenPens. Injected positions and ScreenPen count from the screen's corner, drawing and
// gadgets from the window's, so many expected numbers are a window's edge plus an offset.
class Screens : public DisplayTest {};

TEST_F(Screens, WorkbenchIsTheDefaultPublicScreen) {
    EXPECT_EQ(screen->Width, 640);
    EXPECT_EQ(screen->Height, 480);
    EXPECT_TRUE(screen->Flags & WBENCHSCREEN);
    EXPECT_TRUE(screen->Flags & SCREENHIRES);
    EXPECT_EQ(IIntuition->LockPubScreen("Workbench"), screen);
    // Each successful lock is paired with an unlock, here by the screen's address with no name.
    // The failed lock that follows returns null and leaves nothing to unlock.
    IIntuition->UnlockPubScreen(nullptr, screen);
    EXPECT_EQ(IIntuition->LockPubScreen("NoSuchScreen"), nullptr);
    ASSERT_NE(dri, nullptr);
    EXPECT_EQ(dri->dri_NumPens, NUMDRIPENS);
    EXPECT_EQ(dri->dri_Resolution.X, 44);
    EXPECT_EQ(dri->dri_Font->tf_YSize, 14);
    // The bar is as high as the font, 14, plus the screen's top border; the test with a font of 32
    // checks the same sum.
    EXPECT_EQ(screen->BarHeight, 14 + screen->WBorTop);
    EXPECT_NE(dri->dri_Pens[SHINEPEN], dri->dri_Pens[SHADOWPEN]);
    EXPECT_NE(dri->dri_Pens[FILLPEN], dri->dri_Pens[BACKGROUNDPEN]);
}

class NamedScreens : public DisplayTest {
    void Configure(host::DisplayConfig& c) override { c.publicScreens = {"SPOOL"}; }
};

TEST_F(NamedScreens, NamedPublicScreensOpenBesideWorkbench) {
    // The lock is held until both windows are closed, so the screen stays valid while its fields
    // are read.
    Screen* named = IIntuition->LockPubScreen("SPOOL");
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named, screen);
    EXPECT_FALSE(named->Flags & WBENCHSCREEN);
    EXPECT_TRUE(named->Flags & PUBLICSCREEN);
    Window* w = IIntuition->OpenWindowTags(WA_PubScreen, named, WA_Width, 100, WA_Height, 50, TAG_DONE);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->WScreen, named);
    EXPECT_EQ(named->FirstWindow, w);
    // The window hangs in the list of its own screen, and Workbench still has none.
    EXPECT_EQ(screen->FirstWindow, nullptr);
    IIntuition->CloseWindow(w);
    // No screen is called "Gone"; WA_PubScreenFallBack lets the window open on the default public
    // screen instead of failing.
    Window* fallback = IIntuition->OpenWindowTags(WA_PubScreenName, "Gone", WA_PubScreenFallBack, TRUE, WA_Width, 100,
                                                  WA_Height, 50, TAG_DONE);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->WScreen, screen);
    IIntuition->CloseWindow(fallback);
    IIntuition->UnlockPubScreen(nullptr, named);
}

// Replaces the default 640 by 480 screen with a small one that has a very high font, to show that
// size, flags, resolution and bar height follow the configuration.
class HugeFontScreen : public DisplayTest {
    void Configure(host::DisplayConfig& c) override {
        c.screenWidth = 320;
        c.screenHeight = 200;
        c.screenFontSize = 32;
        c.hires = false;
        c.resolutionX = 22;
    }
};

TEST_F(HugeFontScreen, ConfigurationShapesTheScreen) {
    EXPECT_EQ(screen->Width, 320);
    EXPECT_FALSE(screen->Flags & SCREENHIRES);
    EXPECT_EQ(dri->dri_Font->tf_YSize, 32);
    EXPECT_EQ(dri->dri_Resolution.X, 22);
    EXPECT_EQ(screen->BarHeight, 32 + screen->WBorTop);
}

class Windows : public DisplayTest {};

TEST_F(Windows, BordersComeFromTheScreenAndFlags) {
    Window* w = OpenTestWindow(10, 20, 300, 200,
                               WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET |
                                   WFLG_SIMPLE_REFRESH | WFLG_ACTIVATE,
                               IDCMP_ACTIVEWINDOW | IDCMP_CLOSEWINDOW);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LeftEdge, 10);
    EXPECT_EQ(w->TopEdge, 20);
    EXPECT_EQ(w->BorderLeft, screen->WBorLeft);
    EXPECT_EQ(w->BorderRight, screen->WBorRight);
    // The title bar takes the screen's bar height and one more line.
    EXPECT_EQ(w->BorderTop, screen->BarHeight + 1);
    EXPECT_EQ(w->BorderBottom, 10);  // the medium-resolution size image
    // The inner width is filled in although the window does not ask for WFLG_GIMMEZEROZERO.
    EXPECT_EQ(w->GZZWidth, 300 - w->BorderLeft - w->BorderRight);
    ASSERT_NE(w->UserPort, nullptr);
    ASSERT_NE(w->RPort, nullptr);
    EXPECT_TRUE(w->Flags & WFLG_WINDOWACTIVE);
    auto msgs = Drain(w);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].cls, IDCMP_ACTIVEWINDOW);
    // The close gadget sits at the left of the title bar.
    host::InjectClick(10 + 3, 20 + 3);
    msgs = Drain(w);
    // The press and release on the gadget together give one message. The window itself stays open
    // until the program closes it.
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].cls, IDCMP_CLOSEWINDOW);
    IIntuition->CloseWindow(w);
}

TEST_F(Windows, TooLargeWindowsDoNotOpen) {
    // One pixel wider than the screen of 640, so the open fails instead of shrinking the window.
    EXPECT_EQ(OpenTestWindow(0, 0, 641, 100, 0, 0), nullptr);
    Window* w = OpenTestWindow(600, 0, 100, 100, 0, 0);  // moved to fit
    ASSERT_NE(w, nullptr);
    // A window of 100 at 600 would end at 700; it is moved left to 640 - 100 = 540.
    EXPECT_EQ(w->LeftEdge, 540);
    IIntuition->CloseWindow(w);
}

TEST_F(Windows, DrawingClipsToTheWindow) {
    // On the screen this window covers columns 0 to 199 and the front one columns 100 to 299, both
    // in rows 20 to 169, so they overlap in columns 100 to 199.
    Window* back = OpenTestWindow(0, 20, 200, 150, WFLG_BORDERLESS, 0);
    Window* front = OpenTestWindow(100, 20, 200, 150, WFLG_BORDERLESS, 0);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    IGraphics->SetAPen(front->RPort, 3);
    // The rectangle reaches past the window on all four sides. The checks below find pen 3 at its
    // last pixel (299, 169) but not at column 300 or row 171.
    IGraphics->RectFill(front->RPort, -50, -50, 500, 500);
    IGraphics->SetAPen(back->RPort, 2);
    IGraphics->RectFill(back->RPort, 0, 0, 199, 149);  // covered on the right by the front window
    EXPECT_EQ(ScreenPen(50, 50), 2);
    EXPECT_EQ(ScreenPen(150, 50), 3);
    EXPECT_EQ(ScreenPen(299, 169), 3);
    EXPECT_NE(ScreenPen(300, 50), 3);
    EXPECT_NE(ScreenPen(150, 171), 3);
    IIntuition->CloseWindow(front);
    // The back window is not simple refresh, so what was drawn while it was covered is kept and
    // appears without the program drawing again.
    EXPECT_EQ(ScreenPen(150, 50), 2);  // kept under the cover
    IIntuition->CloseWindow(back);
}

// Holds a copy of each message, so the test can read the bounds after the hook has returned.
struct FillLog {
    std::vector<BackFillMessage> calls;
};

// Finds its log through h_Data, records the message, then fills the given bounds with pen 5, a
// colour the test does not draw itself and can therefore recognise.
uintptr_t LoggingBackFill(Hook* hook, APTR object, APTR message) {
    auto* log = static_cast<FillLog*>(hook->h_Data);
    auto* msg = static_cast<BackFillMessage*>(message);
    log->calls.push_back(*msg);
    RastPort* rp = static_cast<RastPort*>(object);
    RastPort fill = *rp;
    fill.FgPen = 5;
    fill.DrawMode = JAM1;
    // The bounds are inclusive, hence <= and the + 1: 50 to 149 is 100 pixels. The fill writes one
    // byte per pixel straight into the bitmap, past any clipping, so it must keep to these bounds.
    for (LONG y = msg->Bounds.MinY; y <= msg->Bounds.MaxY; ++y)
        std::memset(fill.BitMap->Planes[0] + y * fill.BitMap->BytesPerRow + msg->Bounds.MinX, 5,
                    msg->Bounds.MaxX - msg->Bounds.MinX + 1);
    return 0;
}

TEST_F(Windows, UncoveringASimpleRefreshWindowDamagesAndBackfills) {
    // The log and the hook are locals that the window uses while it is open, so it is closed
    // before they go out of scope.
    FillLog log;
    Hook hook{};
    hook.h_Entry = LoggingBackFill;
    hook.h_Data = &log;
    Window* w = OpenTestWindow(0, 20, 300, 200, WFLG_SIMPLE_REFRESH | WFLG_BORDERLESS, IDCMP_REFRESHWINDOW, &hook);
    ASSERT_NE(w, nullptr);
    // Drops whatever opening the window logged, so the count of 1 below stands for the uncovering
    // alone.
    log.calls.clear();
    IGraphics->SetAPen(w->RPort, 2);
    IGraphics->RectFill(w->RPort, 0, 0, 299, 199);
    Window* cover = OpenTestWindow(50, 70, 100, 60, WFLG_BORDERLESS, 0);
    ASSERT_NE(cover, nullptr);
    // Being covered asks nothing of the program; just the uncovering sends a refresh message.
    EXPECT_TRUE(Drain(w).empty());
    IIntuition->CloseWindow(cover);
    auto msgs = Drain(w);
    ASSERT_EQ(Classes(msgs), std::vector<ULONG>{IDCMP_REFRESHWINDOW});
    // The cover lay at (50, 70) with size 100 by 60. Less the window's top edge of 20, the damage
    // starts at (50, 50) and ends at column 149.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].Bounds.MinX, 50);
    EXPECT_EQ(log.calls[0].Bounds.MinY, 50);
    EXPECT_EQ(log.calls[0].Bounds.MaxX, 149);
    EXPECT_EQ(log.calls[0].OffsetX, 50);
    EXPECT_EQ(ScreenPen(60, 80), 5);  // the damage was backfilled
    EXPECT_EQ(ScreenPen(10, 30), 2);  // the rest kept
    // During the refresh only the damage can be drawn.
    IIntuition->BeginRefresh(w);
    IGraphics->SetAPen(w->RPort, 1);
    // The fill names the whole window, but until EndRefresh it reaches only the damage: screen
    // (60, 80) turns to pen 1, while (10, 30) keeps pen 2.
    IGraphics->RectFill(w->RPort, 0, 0, 299, 199);
    IIntuition->EndRefresh(w, TRUE);
    EXPECT_EQ(ScreenPen(60, 80), 1);
    EXPECT_EQ(ScreenPen(10, 30), 2);
    IIntuition->CloseWindow(w);
}

TEST_F(Windows, ResizingAsksFirstThenReportsTheNewSize) {
    // Equal minimum and maximum widths of 300 fix the width; the height may grow from 100 upwards,
    // as a maximum of -1 sets no limit of its own.
    Window* w = IIntuition->OpenWindowTags(
        WA_Left, 0, WA_Top, 20, WA_Width, 300, WA_Height, 200, WA_MinWidth, 300, WA_MaxWidth, 300, WA_MinHeight, 100,
        WA_MaxHeight, -1, WA_Flags,
        WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_DRAGBAR | WFLG_SIMPLE_REFRESH | WFLG_ACTIVATE, WA_IDCMP,
        IDCMP_SIZEVERIFY | IDCMP_NEWSIZE | IDCMP_REFRESHWINDOW, TAG_DONE);
    ASSERT_NE(w, nullptr);
    Drain(w);
    // Drag the size gadget (bottom right) 40 right and 50 down.
    host::InjectMove(295, 215);
    host::InjectButton(295, 215, SELECTDOWN);
    host::WaitInputIdle();
    // The message is fetched by hand instead of with Drain, because it has to stay unanswered
    // while the height is checked. Sizing goes on only after the reply.
    IExec->WaitPort(w->UserPort);
    auto* verify = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort));
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->Class, IDCMP_SIZEVERIFY);
    EXPECT_EQ(w->Height, 200);
    IExec->ReplyMsg(&verify->ExecMessage);
    host::InjectMove(335, 265, IEQUALIFIER_LEFTBUTTON);
    host::InjectButton(335, 265, SELECTUP);
    auto msgs = Drain(w);
    // The pointer moved 40 right and 50 down, which would give 340 by 250; the fixed width leaves
    // 300 by 250.
    EXPECT_EQ(w->Width, 300);  // held by the limits
    EXPECT_EQ(w->Height, 250);
    ASSERT_EQ(Classes(msgs), (std::vector<ULONG>{IDCMP_NEWSIZE, IDCMP_REFRESHWINDOW}));
    IIntuition->CloseWindow(w);
}

TEST_F(Windows, ZoomSwitchesBetweenTwoSizes) {
    // A position of -1, -1 lets the window zoom where it stands, so the left edge stays 5; the
    // other size is 300 by 80.
    WORD zoom[4] = {-1, -1, 300, 80};
    Window* w =
        IIntuition->OpenWindowTags(WA_Left, 5, WA_Top, 30, WA_Width, 300, WA_Height, 200, WA_Zoom, zoom, WA_Flags,
                                   WFLG_DEPTHGADGET | WFLG_DRAGBAR, WA_IDCMP, IDCMP_NEWSIZE, TAG_DONE);
    ASSERT_NE(w, nullptr);
    IIntuition->ZipWindow(w);
    EXPECT_EQ(w->Height, 80);
    EXPECT_EQ(w->LeftEdge, 5);
    IIntuition->ZipWindow(w);
    EXPECT_EQ(w->Height, 200);
    // Each of the two zooms reports one new size.
    EXPECT_EQ(Classes(Drain(w)), (std::vector<ULONG>{IDCMP_NEWSIZE, IDCMP_NEWSIZE}));
    IIntuition->CloseWindow(w);
}

// After each zoom the frame (borders, title bar, the gadgets in them) is
// pixel for pixel what a window opened at that box shows, even where a
// gadget of the program, placed for the larger size, lies under the new
// bottom border until the program lays its gadgets out again.
TEST_F(Windows, AZoomedWindowsFrameIsDrawnAsAtOpening) {
    const ULONG flags =
        WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_SIMPLE_REFRESH;
    auto open = [&](LONG left, LONG top, LONG width, LONG height) {
        // Static, so the array outlives this call; it is filled afresh each time in case an
        // earlier window's zoom changed it.
        static WORD zoom[4];
        zoom[0] = -1, zoom[1] = -1, zoom[2] = 300, zoom[3] = 80;
        return IIntuition->OpenWindowTags(WA_Left, left, WA_Top, top, WA_Width, width, WA_Height, height, WA_Zoom, zoom,
                                          WA_Flags, flags, WA_Title, "Test", WA_MinWidth, 60, WA_MinHeight, 40,
                                          WA_MaxWidth, -1, WA_MaxHeight, -1, TAG_DONE);
    };
    // The frame's pens, row by row; inside it only the program draws.
    auto frame = [&](Window* w) {
        UWORD width = 0, height = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &width, &height);
        std::vector<UBYTE> out;
        for (LONG y = 0; y < w->Height; ++y) {
            for (LONG x = 0; x < w->Width; ++x) {
                // The inner area is half open: it starts at the left and top border widths and
                // ends just before the right and bottom borders.
                bool inside = x >= w->BorderLeft && x < w->Width - w->BorderRight && y >= w->BorderTop &&
                              y < w->Height - w->BorderBottom;
                if (!inside) out.push_back(pens[static_cast<size_t>(w->TopEdge + y) * width + w->LeftEdge + x]);
            }
        }
        return out;
    };
    // Opens a window at the wanted size, takes its frame as the model and closes it again. It uses
    // the same corner (5, 30) as the window under test, so nothing but the zooming can make a
    // difference.
    auto expected = [&](LONG width, LONG height) {
        Window* fresh = open(5, 30, width, height);
        std::vector<UBYTE> pens = frame(fresh);
        IIntuition->CloseWindow(fresh);
        return pens;
    };
    // Both models are taken before the tested window opens, so no other window lies over them.
    const std::vector<UBYTE> small = expected(300, 80), large = expected(300, 200);
    Window* w = open(5, 30, 300, 200);
    ASSERT_NE(w, nullptr);
    // The gadget covers rows 60 to 89 of the window. At a height of 80 it runs through the bottom
    // border and beyond the window, so drawing it after the frame would spoil the border.
    Gadget g{};
    g.LeftEdge = 20;
    g.TopEdge = 60;
    g.Width = 100;
    g.Height = 30;
    g.Flags = GFLG_GADGHCOMP | GFLG_SELECTED;  // drawn as a complemented box
    g.GadgetType = GTYP_BOOLGADGET;
    IIntuition->AddGList(w, &g, ~0UL, 1, nullptr);
    IIntuition->ZipWindow(w);
    ASSERT_EQ(w->Height, 80);
    // The gadget is a local of this test and must be out of the window's list before it goes out
    // of scope.
    IIntuition->RemoveGList(w, &g, 1);  // as the program does on the new size
    EXPECT_TRUE(frame(w) == small) << "the frame after zooming to the small box";
    IIntuition->ZipWindow(w);
    ASSERT_EQ(w->Height, 200);
    EXPECT_TRUE(frame(w) == large) << "the frame after zooming back";
    IIntuition->CloseWindow(w);
}

// While its drag bar or size gadget is held, the window stays where it is
// and a one-pixel outline, complementing what lies under it, shows the box
// it will take on release; afterwards no trace of it is left.
TEST_F(Windows, DraggingAndSizingShowTheBoxAsAnOutline) {
    UWORD screenWidth = 0, screenHeight = 0;
    // Taken before the window opens, to be compared with the screen after it has closed.
    const std::vector<UBYTE> empty = host::ComposeScreenPens(screen, &screenWidth, &screenHeight);
    Window* w = OpenTestWindow(20, 40, 200, 100, WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_DRAGBAR | WFLG_ACTIVATE, 0);
    ASSERT_NE(w, nullptr);
    // One bit for each plane of depth, so that XOR with it complements a pen: a depth of 8 gives
    // 255.
    const UBYTE mask = static_cast<UBYTE>((1u << screen->BitMap->Depth) - 1);
    auto pens = [&] {
        UWORD width = 0, height = 0;
        // Injected events are handled elsewhere, so the picture is taken only once they have been
        // worked off.
        host::WaitInputIdle();
        return host::ComposeScreenPens(screen, &width, &height);
    };
    // Works on its own copy of the picture. A corner belongs to two edges, but the single test
    // flips it once; flipping it twice would bring the old pen back.
    auto withOutline = [&](std::vector<UBYTE> under, LONG left, LONG top, LONG width, LONG height) {
        for (LONG y = top; y < top + height; ++y) {
            for (LONG x = left; x < left + width; ++x) {
                if (y == top || y == top + height - 1 || x == left || x == left + width - 1)
                    under[static_cast<size_t>(y) * screen->Width + x] ^= mask;
            }
        }
        return under;
    };
    const std::vector<UBYTE> before = pens();
    // The drag bar, moved 30 right and 20 down.
    host::InjectMove(60, 45);
    host::InjectButton(60, 45, SELECTDOWN);
    host::InjectMove(90, 65, IEQUALIFIER_LEFTBUTTON);
    EXPECT_TRUE(pens() == withOutline(before, 50, 60, 200, 100)) << "the outline while dragging";
    // The outline already stands at (50, 60), the old corner (20, 40) plus the move of 30 and 20,
    // while the window keeps its place until the button is released.
    EXPECT_EQ(w->LeftEdge, 20);
    host::InjectButton(90, 65, SELECTUP);
    host::WaitInputIdle();
    EXPECT_EQ(w->LeftEdge, 50);
    EXPECT_EQ(w->TopEdge, 60);
    const std::vector<UBYTE> moved = pens();
    // The size gadget (bottom right), pulled 40 right and 10 down.
    LONG cornerX = w->LeftEdge + w->Width - 3, cornerY = w->TopEdge + w->Height - 3;
    host::InjectMove(cornerX, cornerY);
    host::InjectButton(cornerX, cornerY, SELECTDOWN);
    // Pulling by 40 and 10 turns 200 by 100 into an outline of 240 by 110 with the same top left
    // corner.
    host::InjectMove(cornerX + 40, cornerY + 10, IEQUALIFIER_LEFTBUTTON);
    EXPECT_TRUE(pens() == withOutline(moved, 50, 60, 240, 110)) << "the outline while sizing";
    EXPECT_EQ(w->Width, 200);
    host::InjectButton(cornerX + 40, cornerY + 10, SELECTUP);
    host::WaitInputIdle();
    EXPECT_EQ(w->Width, 240);
    IIntuition->CloseWindow(w);
    EXPECT_TRUE(pens() == empty) << "a trace left";
}

TEST_F(Windows, TitlesAndActivationChangeTheFrame) {
    Window* a =
        OpenTestWindow(0, 20, 200, 100, WFLG_DRAGBAR | WFLG_ACTIVATE, IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW);
    Window* b = OpenTestWindow(250, 20, 200, 100, WFLG_DRAGBAR, IDCMP_ACTIVEWINDOW);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Row 22 is two rows into the title bar of `a`, whose top edge is 20. It shows the fill pen
    // while `a` is active and the background pen once `b` is.
    EXPECT_EQ(ScreenPen(100, 22), dri->dri_Pens[FILLPEN]);  // the active title bar
    IIntuition->ActivateWindow(b);
    EXPECT_EQ(ScreenPen(100, 22), dri->dri_Pens[BACKGROUNDPEN]);
    EXPECT_EQ(Classes(Drain(a)), (std::vector<ULONG>{IDCMP_ACTIVEWINDOW, IDCMP_INACTIVEWINDOW}));
    EXPECT_EQ(Classes(Drain(b)), (std::vector<ULONG>{IDCMP_ACTIVEWINDOW}));
    // A title of -1 leaves that title as it is; here the window's title changes and the screen's
    // does not, and the next call does the reverse.
    IIntuition->SetWindowTitles(a, "Renamed", reinterpret_cast<CONST_STRPTR>(-1));
    EXPECT_STREQ(a->Title, "Renamed");
    IIntuition->SetWindowTitles(b, reinterpret_cast<CONST_STRPTR>(-1), " Demo 1.0");
    EXPECT_STREQ(screen->Title, " Demo 1.0");  // b is active
    IIntuition->ActivateWindow(a);
    // The screen shows the title of the active window's choice; `a` never set one, so the screen's
    // own name returns.
    EXPECT_STREQ(screen->Title, "Workbench");
    IIntuition->CloseWindow(b);
    IIntuition->CloseWindow(a);
}

// Intuition draws into a window with a rastport of its own: the window's
// RPort belongs to its program, which may hold any pens, pattern or write
// mask there (and change them while Intuition draws).
TEST_F(Windows, GadgetsAreDrawnWhateverTheProgramsRastPortHolds) {
    Window* w = OpenTestWindow(0, 20, 200, 100, WFLG_DRAGBAR, 0);
    ASSERT_NE(w, nullptr);
    Gadget g{};
    g.LeftEdge = 20;
    g.TopEdge = 30;
    g.Width = 40;
    g.Height = 12;
    g.GadgetType = GTYP_BOOLGADGET;
    IIntuition->AddGList(w, &g, ~0UL, 1, nullptr);
    IGraphics->SetAPen(w->RPort, 3);
    w->RPort->Mask = 0;  // the program's own drawing changes no pixel now
    // Disabling the gadget makes Intuition draw the ghost pattern over it, which must show in
    // spite of the zero mask.
    IIntuition->OffGadget(&g, w, nullptr);
    // The pattern's dots have to differ from the gaps, which are pen 0, or the next two checks
    // could not tell them apart.
    ASSERT_NE(dri->dri_Pens[BLOCKPEN], 0);
    EXPECT_EQ(ScreenPen(20, 50), dri->dri_Pens[BLOCKPEN]);  // a dot of the ghost pattern
    EXPECT_EQ(ScreenPen(21, 50), 0);
    // The program's pen is still the 3 set above, so Intuition did not borrow this rastport and
    // change it.
    EXPECT_EQ(w->RPort->FgPen, 3);
    IIntuition->RemoveGList(w, &g, 1);
    IIntuition->CloseWindow(w);
}

TEST_F(Windows, PictureOfTheScreenIsAPng) {
    Window* w = OpenTestWindow(0, 20, 200, 100, WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET, 0);
    std::string path = root_ + "/shot.png";
    ASSERT_TRUE(host::SaveScreenPicture(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8];
    ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // These eight bytes open every PNG file. The escape \x89 ends before the P, which is not a hex
    // digit.
    EXPECT_EQ(std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8), 0);
    IIntuition->CloseWindow(w);
}

}  // namespace
