// The dialogues on the window: the busy state that blocks it (nested),
// the busy pointer, error texts of DOS and datatypes codes, the file
// requester's cancel and its first drawer, the input window for a text
// or a number, and progress in the gauge.
#include "ui/requesters.h"

#include <atomic>

#include "asl/file_requester.h"
#include "core/start_dir.h"
#include "support/eventually.h"
#include "support/window_fixture.h"
#include "ui/status_gauge.h"

namespace {

// Raw key codes, which name keys and not characters; text goes through Type instead.
constexpr UWORD kReturn = 0x44, kEsc = 0x45, kBackspace = 0x41;

// RequestValue returns only when its window is done, so the test's own task cannot press keys
// there. A second task plays the user, and `done_` tells the test when that task has finished.
class Requesters : public WindowTest {
protected:
    // Runs `steps` as a user at the input window titled `title` once its
    // field takes keys, while the test's task is inside RequestValue.
    void AtInputWindow(const char* title, std::function<void()> steps) {
        // Cleared before the task starts: a test may run two input windows, and AwaitUser would
        // otherwise take the first user's end for the second's.
        done_ = false;
        // `title` and `steps` are copied, as this method returns before the task has run. What
        // `steps` itself captures by reference belongs to the test, which must not leave that
        // scope before AwaitUser.
        Start("user", [this, title, steps] {
            // Keys sent before the field is active would miss it. A timeout is recorded as a
            // failure, but the steps still run, so their closing keys can still end the input
            // window.
            EXPECT_TRUE(Eventually([&] { return FieldEditing(title); }));
            steps();
            done_ = true;
        });
    }
    // Call this after RequestValue and before reading what the steps wrote: the last key can end
    // RequestValue while the user's task is still on its way out.
    void AwaitUser() {
        EXPECT_TRUE(Eventually([&] { return done_.load(); }));
    }
    // A failed ASSERT leaves only this function, not the steps that called it.
    static void Type(const std::string& text) { ASSERT_TRUE(host::TypeText(text)); }
    static void Key(UWORD code) { host::InjectKeyStroke(code, 0); }

private:
    // Written by the user's task and polled by the test's.
    std::atomic<bool> done_{false};
};

TEST_F(Requesters, TheBusyStateBlocksClicksAndKeysAndNests) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    BusyOn(FALSE);
    // The second call nests: it takes two BusyOff calls to free the window.
    BusyOn(FALSE);
    EXPECT_TRUE(host::BusyPointerShown(mainWindow));
    Stroke(KeyOf('r'));
    Click(removeButton);
    EXPECT_NE(FindJob("sw000a"), nullptr);
    // Ends the inner state only, so one level remains and both the key and the pointer must still
    // act as busy.
    BusyOff();
    Stroke(KeyOf('r'));
    EXPECT_NE(FindJob("sw000a"), nullptr);  // still blocked by the outer one
    EXPECT_TRUE(host::BusyPointerShown(mainWindow));
    BusyOff();
    EXPECT_FALSE(host::BusyPointerShown(mainWindow));
    // The same click that did nothing above now removes the job, which shows that the block had
    // stopped it and not a wrong position or selection.
    Click(removeButton);
    EXPECT_EQ(FindJob("sw000a"), nullptr);
}

TEST_F(Requesters, ADelayedBusyPointerShowsOnlyAfterAMoment) {
    Open();
    BusyOn(TRUE);
    // TRUE delays the pointer, so a short operation does not make it flicker.
    EXPECT_FALSE(host::BusyPointerShown(mainWindow));
    // Moves the clock on by one second, which is past the delay.
    AdvanceClock(1, 0);
    EXPECT_TRUE(host::BusyPointerShown(mainWindow));
    BusyOff();
}

TEST_F(Requesters, AWindowOpenedWhileBusyIsNotBlocked) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    BusyOn(FALSE);  // no window: nothing to block
    Open();
    Stroke(KeyOf('r'));
    EXPECT_EQ(FindJob("sw000a"), nullptr);
    // Pairs with the BusyOn made before there was a window. ReqCount must stay 0: ending the state
    // may not take away a request that this window never received.
    BusyOff();
    EXPECT_EQ(mainWindow->ReqCount, 0);
}

struct ErrorCase {
    const char* name;
    // The code that IoErr reports when ShowError runs.
    LONG code;
    const char* shown;  // NULL: nothing
};

class ErrorTexts : public WindowTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTexts, FollowTheHeader) {
    RequesterAnswers answers({0});
    // Set directly before ShowError, because a DOS call in between could replace the code.
    IDOS->SetIoErr(GetParam().code);
    ShowError("Cannot print file");
    std::vector<std::string> expected;
    // With `shown` NULL the expected list stays empty, which means no requester at all, not one
    // with an empty text.
    if (GetParam().shown) expected.push_back(GetParam().shown);
    EXPECT_EQ(answers.Texts(), expected);
}

// The header and the error's text are joined by ": ". Code 2999 has no text of its own, yet still
// gets the datatypes wording and not a DOS one.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorTexts,
    ::testing::Values(ErrorCase{"NoErrorShowsNothing", 0, nullptr},
                      ErrorCase{"ADosError", ERROR_OBJECT_NOT_FOUND, "Cannot print file: object not found"},
                      ErrorCase{"ADatatypesError", DTERROR_NOT_ENOUGH_DATA,
                                "Cannot print file: the file holds too little data"},
                      ErrorCase{"AnUnknownDatatypesError", 2999, "Cannot print file: unknown data type error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Requesters, ACancelledFileRequesterShowsNoError) {
    Open();
    RequesterAnswers answers({0});
    // The requester holds the test's task inside RequestFile, so another task has to wait until it
    // is listed and cancel it by its id.
    Start("user", [] {
        EXPECT_TRUE(Eventually([] { return !asl::ListFileRequests().empty(); }));
        EXPECT_TRUE(asl::CancelFileRequest(asl::ListFileRequests().back().id));
    });
    EXPECT_EQ(RequestFile("Print ...", nullptr, nullptr, FALSE), 0);
    // Cancel is told by the result 0 alone; the user who cancelled needs no message.
    EXPECT_TRUE(answers.Texts().empty());
}

// The parameter tells whether `previousDir` holds a lock (true) or ZERO (false).
class FirstFileRequest : public Requesters, public ::testing::WithParamInterface<bool> {};

// A start in the system drawer, by a lock or without a current directory:
// there, not in the spool drawer that is current now.
TEST_P(FirstFileRequest, OpensWhereTheProgramStarted) {
    BPTR start = IDOS->Lock("SYS:", SHARED_LOCK);
    ASSERT_NE(start, ZERO);
    char startName[300];
    // The full name behind the lock, to compare with the drawer that the requester shows.
    ASSERT_TRUE(IDOS->NameFromLock(start, startName, sizeof(startName)));
    BPTR saved = previousDir;
    // In AmigaDOS a ZERO lock stands for the root of the boot volume, so both cases expect the
    // same drawer.
    previousDir = GetParam() ? start : ZERO;
    Open();
    std::string shown;
    Start("user", [&] {
        EXPECT_TRUE(Eventually([] { return !asl::ListFileRequests().empty(); }));
        asl::FileRequestInfo info = asl::ListFileRequests().back();
        shown = info.drawer;
        EXPECT_TRUE(info.multiSelect && !info.saveMode);
        // Answering with the drawer already shown changes only the file name. It is also the
        // task's last step, so `shown` is written before RequestFile returns.
        EXPECT_TRUE(asl::AnswerFileRequest(info.id, info.drawer, {"letter"}));
    });
    EXPECT_EQ(RequestFile("Print ...", nullptr, nullptr, FALSE), 1);
    // The global is put back before the lock is freed, so that it does not keep a lock that is
    // gone.
    previousDir = saved;
    IDOS->UnLock(start);
    EXPECT_EQ(shown, startName);
    EXPECT_STREQ(fileRequester->fr_File, "letter");
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstFileRequest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "InADrawer" : "WithoutACurrentDirectory"; });

TEST_F(Requesters, ATextIsConfirmedByASecondReturn) {
    Open();
    // 25 characters, the limit passed to RequestValue, and the closing NUL.
    char text[26] = "Letter";
    AtInputWindow("Rename ...", [] {
        // One Backspace for each of the six letters of "Letter", from the end of the text.
        for (int n = 0; n < 6; ++n) Key(kBackspace);
        Type("Memo");
        Key(kReturn);  // leaves the field
        Key(kReturn);  // Continue
    });
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE), 1);
    AwaitUser();
    EXPECT_STREQ(text, "Memo");
    EXPECT_EQ(WindowTitled("Rename ..."), nullptr);
    // No request is left on the main window, so it takes input again.
    EXPECT_EQ(mainWindow->ReqCount, 0);
}

TEST_F(Requesters, ReturnInTheFieldDoesNotConfirm) {
    Open();
    char text[26] = "Letter";
    AtInputWindow("Rename ...", [] {
        // Makes the field "Letters". Had the first Return confirmed, the call would give 1 and
        // that text; instead Esc gives 0, and the caller's buffer is untouched because the edit
        // reaches it only on confirmation.
        Type("s");
        Key(kReturn);  // only leaves the field: Esc still cancels
        Key(kEsc);
    });
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE), 0);
    AwaitUser();
    EXPECT_STREQ(text, "Letter");
}

TEST_F(Requesters, AnUnchangedTextCountsAsCancel) {
    Open();
    char text[26] = "Letter";
    AtInputWindow("Rename ...", [] {
        for (int n = 0; n < 6; ++n) Key(kBackspace);
        Type("LETTER");  // the same but for case
        Key(kReturn);
        Key(kReturn);
    });
    // The comparison ignores case, so even a confirmed "LETTER" returns 0 and the buffer keeps its
    // old spelling.
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE), 0);
    AwaitUser();
    EXPECT_STREQ(text, "Letter");
}

TEST_F(Requesters, ANumberIsConfirmedOrCancelled) {
    Open();
    LONG count = 1;
    AtInputWindow("Print count ...", [] {
        // Removes the "1" that the field starts with; without this, typing 12 would give 112.
        Key(kBackspace);
        Type("12");
        Key(kReturn);
        Key(kReturn);
    });
    EXPECT_EQ(RequestValue("Print count ...", &count, 3, TRUE), 1);
    // The first user has to be done before AtInputWindow starts another, since both report through
    // `done_`.
    AwaitUser();
    EXPECT_EQ(count, 12);
    AtInputWindow("Print count ...", [] {
        // The field now reads 125, but Esc drops it and `count` stays 12.
        Type("5");
        Key(kEsc);
    });
    EXPECT_EQ(RequestValue("Print count ...", &count, 3, TRUE), 0);
    AwaitUser();
    EXPECT_EQ(count, 12);
}

TEST_F(Requesters, TheInputWindowIsCentredOverTheMainWindow) {
    Open();
    char text[26] = "Letter";
    std::atomic<bool> centred{false};
    AtInputWindow("Rename ...", [&] {
        Window* w = WindowTitled("Rename ...");
        // Measured while the window is open, before Esc closes it. The division truncates: a
        // window 201 wide over one of 600 stands (600 - 201) / 2 = 199 from its left edge.
        centred = w && w->LeftEdge == mainWindow->LeftEdge + (mainWindow->Width - w->Width) / 2 &&
                  w->TopEdge == mainWindow->TopEdge + (mainWindow->Height - w->Height) / 2;
        Key(kEsc);
    });
    RequestValue("Rename ...", text, 25, FALSE);
    AwaitUser();
    EXPECT_TRUE(centred);
}

TEST_F(Requesters, TheInputWindowsBackgroundIsACheckerboardOfTheShinePen) {
    Open();
    char text[26] = "Letter";
    std::vector<UBYTE> pens;
    AtInputWindow("Rename ...", [&] {
        Window* w = WindowTitled("Rename ...");
        UWORD width = 0, height = 0;
        std::vector<UBYTE> screenPens = host::ComposeScreenPens(nullptr, &width, &height);
        // One pixel inside the borders, so that the sample holds background and no frame.
        LONG x = w->LeftEdge + w->BorderLeft + 1, y = w->TopEdge + w->BorderTop + 1;
        // Reads a block of two by two, row by row: pens[0] and pens[1] are the upper pair, pens[2]
        // and pens[3] the lower. Each screen row takes `width` entries.
        for (LONG dy : {0, 1})
            for (LONG dx : {0, 1}) pens.push_back(screenPens[(y + dy) * width + x + dx]);
        Key(kEsc);
    });
    RequestValue("Rename ...", text, 25, FALSE);
    AwaitUser();
    UBYTE shine = static_cast<UBYTE>(drawInfo->dri_Pens[SHINEPEN]);
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_NE(pens[0], pens[1]);
    // Which pixel of the pair is shine depends on where the pattern starts, so either is accepted.
    EXPECT_TRUE(pens[0] == shine || pens[1] == shine);
    EXPECT_EQ(pens[0], pens[3]);  // diagonal neighbours alike
    EXPECT_EQ(pens[1], pens[2]);
}

// The prompt stands in the line above the field, in the text pen, exactly
// the glyphs of the text; the field moves down by that line.
TEST_F(Requesters, TheInputWindowShowsItsPromptAboveTheField) {
    Open();
    // Indexed by `withPrompt`: the first round measures the field without a prompt, the second
    // with one.
    LONG fieldTop[2] = {0, 0};
    bool promptShown = false;
    for (int withPrompt : {0, 1}) {
        char text[26] = "Letter";
        AtInputWindow("Rename ...", [&] {
            Window* w = WindowTitled("Rename ...");
            {
                // Held while the gadget list is walked, as the window belongs to another task; the
                // block releases it before the drawing below.
                gfx::DisplayLock lock(gfx::DisplayMutex());
                for (Gadget* g = w->FirstGadget; g; g = g->NextGadget) {
                    // Skips the window's own border gadgets and keeps the first other one, since a
                    // value already found is not replaced.
                    if (!(g->GadgetType & GTYP_SYSGADGET) && !fieldTop[withPrompt]) fieldTop[withPrompt] = g->TopEdge;
                }
            }
            if (withPrompt) {
                // Draws the prompt again off screen in the window's font, to have the exact glyphs
                // to compare with.
                RastPort probe;
                IGraphics->InitRastPort(&probe);
                IGraphics->SetFont(&probe, windowFont);
                LONG width = IGraphics->TextLength(&probe, "New name:", 9), height = fontHeight;
                BitMap* glyphs = IGraphics->AllocBitMap(width, height, 8, BMF_CLEAR, nullptr);
                probe.BitMap = glyphs;
                IGraphics->SetAPen(&probe, 1);
                // Text draws on the baseline, so moving down by it puts the top of the glyphs in
                // row 0 of the bitmap.
                IGraphics->Move(&probe, 0, probe.TxBaseline);
                IGraphics->Text(&probe, "New name:", 9);
                UWORD sw = 0, sh = 0;
                std::vector<UBYTE> pens = host::ComposeScreenPens(nullptr, &sw, &sh);
                LONG left = w->LeftEdge + mainWindow->BorderLeft + hSpace,
                     top = w->TopEdge + mainWindow->BorderTop + vSpace;
                UBYTE textPen = static_cast<UBYTE>(drawInfo->dri_Pens[TEXTPEN]);
                // Starts as true and falls at the first pixel that differs.
                promptShown = true;
                for (LONG y = 0; y < height; ++y) {
                    for (LONG x = 0; x < width; ++x) {
                        bool set = glyphs->Planes[0][y * glyphs->BytesPerRow + x] != 0;
                        // Tested both ways: a glyph pixel without the text pen fails, and so does
                        // a text pen pixel outside the glyphs. Other pens may vary, as the
                        // background is a pattern.
                        if (set != (pens.at((top + y) * sw + left + x) == textPen)) promptShown = false;
                    }
                }
                IGraphics->FreeBitMap(glyphs);
            }
            Key(kEsc);
        });
        RequestValue("Rename ...", text, 25, FALSE, withPrompt ? "New name:" : nullptr);
        AwaitUser();
    }
    EXPECT_TRUE(promptShown);
    // With a font 8 high and a gap of 4, the field would stand 12 lower.
    EXPECT_EQ(fieldTop[1] - fieldTop[0], fontHeight + vSpace);
}

TEST_F(Requesters, TheMainWindowsCloseGadgetCancelsTheInputWindow) {
    Open();
    char text[26] = "Letter";
    AtInputWindow("Rename ...", [] {
        intui::SysBoxes boxes;
        {
            // The boxes are copied under the lock and used after it; they are relative to the
            // window, so its edges are added for the click.
            gfx::DisplayLock lock(gfx::DisplayMutex());
            boxes = intui::SystemBoxes(mainWindow);
        }
        host::InjectClick(mainWindow->LeftEdge + boxes.close.Left + boxes.close.Width / 2,
                          mainWindow->TopEdge + boxes.close.Top + boxes.close.Height / 2);
    });
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE), 0);
    AwaitUser();
    // One click does both: the input window ends as cancelled and the main window closes, so
    // RequestValue must return without relying on a window that is gone.
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(WindowTitled("Rename ..."), nullptr);
}

TEST_F(Requesters, ProgressGoesIntoTheGauge) {
    Open();
    // 3 of 4 gives 75%.
    ShowProgress(GetString(MSG_COPYING), "Work:letter", 3, 4);
    EXPECT_STREQ(gaugeData.text, "Copying 'Work:letter' ... 75%");
    EXPECT_EQ(gaugeData.current, 3u);
    EXPECT_EQ(gaugeData.total, 4u);
    // 0xFFFFFFF0 times 100 does not fit in 32 bits. The true share is just under 100%, and it is
    // cut down to 99, so 100% is not shown before the end.
    ShowProgress(GetString(MSG_COPYING), "big", 0xFFFFFFF0u, 0xFFFFFFFFu);
    EXPECT_STREQ(gaugeData.text, "Copying 'big' ... 99%");  // no overflow
}

}  // namespace
