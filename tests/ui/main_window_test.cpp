// Opening, closing and sizing the main window: the decoration drawn, the
// place, height and selection kept while closed, the size gadget that
// changes only the height, the zoom gadget's two-line list, and the
// main loop's CTRL-E and CTRL-F.
#include "ui/main_window.h"

#include "program/program.h"
#include "support/main_window_fixture.h"

namespace {

using MainWindowOpenTest = MainWindowTest;

TEST_F(MainWindowOpenTest, TheColumnTitlesStandOverTheirColumns) {
    // The titles' text line is one font height above the list and raised by 4 pixels. Text is
    // placed by its baseline, hence TxBaseline.
    LONG baseline = listTop - fontHeight + mainWindow->RPort->TxBaseline - 4;
    LONG x = listLeft + 6;
    EXPECT_TRUE(ShowsText("Name", x, baseline, Pen(TEXTPEN)));
    // One blank character separates neighbouring columns, so each further column adds one more
    // charWidth: one here, two for the size, three for the date.
    EXPECT_TRUE(ShowsTextEndingAt("Copies", x + nameWidth + charWidth + copiesWidth, baseline, Pen(TEXTPEN)));
    EXPECT_TRUE(
        ShowsTextEndingAt("Size", x + nameWidth + copiesWidth + sizeWidth + 2 * charWidth, baseline, Pen(TEXTPEN)));
    LONG dateField = x + nameWidth + copiesWidth + sizeWidth + 3 * charWidth;
    // The date title is centred in its column, unlike the numbers' titles, which end at the right
    // edge.
    EXPECT_TRUE(
        ShowsText("Creation Date", dateField + (dateWidth - TextWidth("Creation Date")) / 2, baseline, Pen(TEXTPEN)));
    // the rows' columns end where the titles end
    Row marker = RowAt(0);
    // The rows may start a few pixels beside the titles, but name and copies must be shifted by
    // the same amount.
    EXPECT_EQ(CopiesEnd(marker) - (x + nameWidth + charWidth + copiesWidth), marker.x0 - x);
    // the engraved line above the gauge, and the focus frame on the state cycle
    LONG y = removeButton->TopEdge + removeButton->Height + vSpace;
    // A dark line with a light one under it makes the groove look engraved.
    EXPECT_EQ(WindowPen(listLeft + 10, y), Pen(SHADOWPEN));
    EXPECT_EQ(WindowPen(listLeft + 10, y + 1), Pen(SHINEPEN));
    EXPECT_EQ(WindowPen(stateCycle->LeftEdge + 5, stateCycle->TopEdge - 1), Pen(SHINEPEN));
    DrawFocusFrame(FALSE);
    EXPECT_EQ(WindowPen(stateCycle->LeftEdge + 5, stateCycle->TopEdge - 1), Pen(BACKGROUNDPEN));
}

// The focus frame is two lines, the shine pen's and the fill pen's outside
// it, all around each gadget that can take the focus, and erased whole;
// the gadgets themselves stay as they were.
TEST_F(MainWindowOpenTest, TheFocusFrameIsTwoLinesAroundTheGadgetAndErasesWhole) {
    for (LONG index = 1; index <= 5; ++index) {
        // DrawFocusFrame works on the gadget at focusIndex, so the old frame has to be erased
        // before the index moves; otherwise it would stay around the previous gadget.
        DrawFocusFrame(FALSE);
        focusIndex = index;
        const Gadget* g = windowGadgets[index];
        // The gadget's own corner pixel is kept, to show later that the frame stays outside it.
        UBYTE inside = WindowPen(g->LeftEdge, g->TopEdge);
        DrawFocusFrame(TRUE);
        // All pens are taken at once, and the loops below compare against this one picture.
        ShownPens framed = PensNow();
        for (LONG out = 1; out <= 2; ++out) {
            UWORD pen = Pen(out == 1 ? SHINEPEN : FILLPEN);
            LONG left = g->LeftEdge - out, top = g->TopEdge - out;
            // Width - 1 is the gadget's last column. For a gadget at 100 with a width of 80 that
            // is 179, so the two lines stand at 180 and 181.
            LONG right = g->LeftEdge + g->Width - 1 + out, bottom = g->TopEdge + g->Height - 1 + out;
            for (LONG x = left; x <= right; ++x) {
                ASSERT_EQ(framed(x, top), pen) << index << " " << out;
                ASSERT_EQ(framed(x, bottom), pen) << index << " " << out;
            }
            for (LONG y = top; y <= bottom; ++y) {
                ASSERT_EQ(framed(left, y), pen) << index << " " << out;
                ASSERT_EQ(framed(right, y), pen) << index << " " << out;
            }
        }
        EXPECT_EQ(framed(g->LeftEdge, g->TopEdge), inside) << index;
        DrawFocusFrame(FALSE);
        // After erasing, the two pixel rows above the gadget are searched for the fill pen over
        // the outer frame's full width.
        EXPECT_FALSE(AnyPen(g->LeftEdge - 2, g->TopEdge - 2, g->LeftEdge + g->Width + 1, g->TopEdge - 1, Pen(FILLPEN)));
    }
    focusIndex = 1;
}

TEST_F(MainWindowOpenTest, TheTitleNamesTheHotKeyAndTheKeysComeFromTheLabels) {
    EXPECT_STREQ(mainWindow->Title, "Spoolsteward: Hotkey = <shift alt p>");
    // The first four keys are the letters of the button labels, in this order.
    EXPECT_EQ(std::string(shortcutKeys, 4), "rsdu");
    // windowSignal is a mask, not a bit number: signal bit 20 gives 0x100000.
    EXPECT_EQ(windowSignal, 1UL << mainWindow->UserPort->mp_SigBit);
}

TEST_F(MainWindowOpenTest, AHotKeyTooLongForTheTitleIsCutAndTheWindowOpens) {
    // The setting keeps only the address of the text, so the array is static and outlives the
    // test's body.
    static char hotKey[] =
        "ctrl alt shift lcommand rcommand lshift rshift capslock numericpad lalt ralt control x "
        "ctrl alt shift lcommand rcommand";
    settings[OPT_CX_POPKEY] = reinterpret_cast<intptr_t>(hotKey);
    LONG left = mainWindow->LeftEdge, width = mainWindow->Width;
    Reopen();
    ASSERT_NE(mainWindow, nullptr);
    std::string title = mainWindow->Title;
    // The title fills its buffer up to the last byte, which the NUL takes.
    EXPECT_EQ(title.size(), sizeof windowTitle - 1);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the title.
    EXPECT_EQ(title.rfind("Spoolsteward: Hotkey = <ctrl alt shift", 0), 0u) << title;
    // The long title must neither move nor widen the window.
    EXPECT_EQ(mainWindow->LeftEdge, left);
    EXPECT_EQ(mainWindow->Width, width);
}

TEST_F(MainWindowOpenTest, ClosingAndOpeningKeepsPlaceHeightAndSelection) {
    AddJob("sw001First", 100);
    AddJob("sw002Second", 100);
    selectedIndex = 1;
    RefreshJobList(TRUE);
    IIntuition->ChangeWindowBox(mainWindow, 40, 60, mainWindow->Width, mainWindow->Height + 3 * fontHeight);
    // No main loop runs here to answer the new size, so the test fits the gadgets to the window
    // itself.
    ResizeMainWindow();
    LONG height = mainWindow->Height, list = jobListView->Height;
    CloseMainWindow();
    // A closed window leaves no signal to wait for and no pointers to its freed gadgets and
    // screen.
    EXPECT_EQ(windowSignal, 0u);
    EXPECT_EQ(jobListView, nullptr);
    EXPECT_EQ(windowScreen, nullptr);
    OpenMainWindow();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_EQ(mainWindow->LeftEdge, 40);
    EXPECT_EQ(mainWindow->TopEdge, 60);
    // The height comes back with the three rows added above, not as the default.
    EXPECT_EQ(mainWindow->Height, height);
    EXPECT_EQ(jobListView->Height, list);
    EXPECT_EQ(selectedIndex, 1);
    Row second = RowAt(1);
    EXPECT_TRUE(ShowsText("Second", second.x0, second.baseline, Pen(FILLTEXTPEN)));
}

TEST_F(MainWindowOpenTest, TheSizeGadgetChangesOnlyTheHeightAndTheListTakesIt) {
    LONG width = mainWindow->Width, height = mainWindow->Height, list = jobListView->Height;
    // Three pixels in from the bottom right corner is inside the size gadget.
    LONG x = mainWindow->LeftEdge + mainWindow->Width - 3, y = mainWindow->TopEdge + mainWindow->Height - 3;
    // The drag also goes 60 pixels to the right, so an unchanged width shows that only the height
    // can be sized.
    host::InjectDrag(x, y, x + 60, y + 2 * fontHeight);
    // Intuition waits for the reply to its size verify before it sizes.
    for (bool verified = false; !verified;) {
        IExec->WaitPort(mainWindow->UserPort);
        // Every message is replied to, also those of other classes that arrive before the size
        // verify.
        while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(mainWindow->UserPort))) {
            verified = verified || m->Class == IDCMP_SIZEVERIFY;
            IExec->ReplyMsg(&m->ExecMessage);
        }
    }
    // The input task does the sizing after the reply, so the new size can be read only once it is
    // idle.
    host::WaitInputIdle();
    EXPECT_EQ(mainWindow->Width, width);
    EXPECT_EQ(mainWindow->Height, height + 2 * fontHeight);
    ResizeMainWindow();
    EXPECT_EQ(jobListView->Height, list + 2 * fontHeight);
    // windowHeight follows the sizing.
    EXPECT_EQ(windowHeight, height + 2 * fontHeight);
    Row marker = RowAt(0);
    EXPECT_TRUE(ShowsText("<< Next Job >>", marker.x0, marker.baseline, Pen(FILLTEXTPEN), FSF_BOLD));
}

TEST_F(MainWindowOpenTest, TheZoomGadgetSwitchesToATwoLineList) {
    LONG height = mainWindow->Height;
    IIntuition->ZipWindow(mainWindow);
    ResizeMainWindow();
    // Two text rows and 4 pixels for the list's border.
    EXPECT_EQ(jobListView->Height, 2 * fontHeight + 4);
    EXPECT_EQ(mainWindow->Height, zoomBox[3]);
    // Zooming again returns to the former box, so the small height must not have replaced the one
    // kept for the full window.
    IIntuition->ZipWindow(mainWindow);
    ResizeMainWindow();
    EXPECT_EQ(mainWindow->Height, height);
}

TEST_F(MainWindowOpenTest, CtrlEHidesTheWindowAndCtrlFShowsItAgain) {
    ServeMainLoopRound(SIGBREAKF_CTRL_E);
    EXPECT_EQ(mainWindow, nullptr);
    ServeMainLoopRound(SIGBREAKF_CTRL_E);  // closed: nothing happens
    EXPECT_EQ(mainWindow, nullptr);
    ServeMainLoopRound(SIGBREAKF_CTRL_F);
    ASSERT_NE(mainWindow, nullptr);
    Window* shown = mainWindow;
    ServeMainLoopRound(SIGBREAKF_CTRL_F);  // open: only to the front
    // The pointer is the same, so the window was not closed and opened anew.
    EXPECT_EQ(mainWindow, shown);
}

}  // namespace
