// Console windows on the headless display: a program's output in the
// window's pixels, typed keys through the input chain as the lines its
// reads get, end of file, breaks, and when the window goes.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/console_view.h"
#include "display/display_control.h"
#include "display/type_text.h"
#include "exec/exec_calls.h"
#include "graphics/gfx.h"
#include "intuition/intuition_platform.h"
#include "platform/dos.h"
#include "support/display_fixture.h"
#include "support/eventually.h"

namespace {

constexpr UWORD kBackslashKey = 0x0D;
constexpr UWORD kReturnKey = 0x44;
constexpr UWORD kBackspaceKey = 0x41;
constexpr UWORD kCKey = 0x33;

// Tests open a console through dos_, find its window by title and compare the composed screen with
// what should be there. Typed input and console output are handled by other tasks, so most results
// that depend on them are polled with Eventually instead of being checked once.
class ConsoleWindowTest : public DisplayTest {
protected:
    // The second public screen is the target of the "SCREEN Other" description; NoSuchScreen is
    // not listed, so asking for it must fail.
    void Configure(host::DisplayConfig& config) override { config.publicScreens = {"Other"}; }

    void SetUp() override {
        DisplayTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be tested here before anything uses the display.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("dos.library", dos_), nullptr);
    }

    // The window of that title on the Workbench screen, or NULL.
    Window* WindowTitled(const char* title) {
        // The lock keeps the window list still during the walk but is released on return. The
        // pointer is therefore good only while the console keeps that window open.
        gfx::DisplayLock lock(gfx::DisplayMutex());
        for (Window* w = screen->FirstWindow; w != nullptr; w = w->NextWindow) {
            if (w->Title != nullptr && std::strcmp(reinterpret_cast<const char*>(w->Title), title) == 0) return w;
        }
        return nullptr;
    }

    // Whether the console's row `row` starts with `text`: the screen's
    // pixels against the text drawn alone with the window's font. An empty
    // text is a row of nothing but background.
    bool RowShows(Window* w, int row, const std::string& text) {
        TextFont* font = w->RPort->Font;
        // The width assumes a font of fixed pitch: "Hello" in an 8 pixel wide font compares 40
        // columns. Pixels to the right of the text are not looked at, which is why a cursor
        // standing there does no harm.
        LONG width = text.empty() ? 300 : text.size() * font->tf_XSize;
        // The bitmap starts cleared and JAM1 draws the glyph pixels alone, so any nonzero pixel in
        // it is ink and zero is background.
        BitMap* bm = IGraphics->AllocBitMap(static_cast<ULONG>(width), font->tf_YSize, 8, BMF_CLEAR, nullptr);
        RastPort rp;
        IGraphics->InitRastPort(&rp);
        rp.BitMap = bm;
        IGraphics->SetFont(&rp, font);
        IGraphics->SetAPen(&rp, 1);
        IGraphics->SetDrMd(&rp, JAM1);
        IGraphics->Move(&rp, 0, font->tf_Baseline);
        IGraphics->Text(&rp, text.c_str(), text.size());
        // Input already injected must have run its course before the screen is composed, or the
        // picture could predate its effect.
        host::WaitInputIdle();
        UWORD sw = 0, sh = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &sw, &sh);
        // The row's origin in screen pixels: window position, then border, then the console's text
        // margin, then whole font heights for the rows above.
        LONG left = w->LeftEdge + w->BorderLeft + console::kTextMarginX;
        LONG top = w->TopEdge + w->BorderTop + console::kTextMarginY + row * font->tf_YSize;
        UBYTE textPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
        UBYTE backPen = static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]);
        int mismatches = 0;
        int inked = 0;
        for (LONG y = 0; y < font->tf_YSize; ++y) {
            for (LONG x = 0; x < width; ++x) {
                bool ink = IGraphics->ReadPixel(&rp, x, y) != 0;
                inked += ink ? 1 : 0;
                // The at() call throws if the row lies outside the screen, so a misplaced window
                // fails the test instead of reading past the pens.
                UBYTE shown = pens.at(static_cast<size_t>(top + y) * sw + static_cast<size_t>(left + x));
                if (shown != (ink ? textPen : backPen)) ++mismatches;
            }
        }
        IGraphics->FreeBitMap(bm);
        // Without the ink condition, a text that drew nothing would match a blank row and pass.
        // The empty text is the one case where no ink is right.
        return mismatches == 0 && (inked > 0 || text.empty());
    }

    // Samples a single pixel in the second pixel line of the row, with x counted in pixels from
    // the text margin, not in columns.
    UBYTE PenInRow(Window* w, int row, LONG x) {
        LONG top = w->TopEdge + w->BorderTop + console::kTextMarginY + row * w->RPort->Font->tf_YSize;
        return ScreenPen(w->LeftEdge + w->BorderLeft + console::kTextMarginX + x, top + 1);
    }

    void ClickCloseGadget(Window* w) {
        IBox box;
        {
            // The lock covers just the lookup of the gadget's box and is gone before the click is
            // injected, so handling the click need not wait for this thread.
            gfx::DisplayLock lock(gfx::DisplayMutex());
            box = intui::SystemBoxes(w).close;
        }
        // The box is relative to the window, so the window's edges are added, and half the box's
        // size moves the click to its centre.
        host::InjectClick(w->LeftEdge + box.Left + box.Width / 2, w->TopEdge + box.Top + box.Height / 2);
    }

    void PressCtrl(UWORD code) { host::InjectKeyStroke(code, IEQUALIFIER_CONTROL); }

    // A task that reads once from the handle; `got` is -2 until it is done.
    struct Reader {
        std::atomic<LONG> got{-2};
        char buffer[64] = {};
        std::atomic<ULONG> signals{0};
    };
    // The task keeps a reference to the reader, so the reader must stay alive until Done says the
    // task has stored its result. An assertion here ends this helper, not the test that called it.
    void StartReader(BPTR handle, Reader& reader) {
        DOSIFace* dos = dos_;
        ASSERT_NE(Start("reader",
                        [dos, handle, &reader] {
                            LONG got = dos->Read(handle, reader.buffer, sizeof reader.buffer);
                            // Signals belong to the running task, so they are fetched inside the
                            // reader. SetSignal returns the old set while clearing the break bit.
                            reader.signals = IExec->SetSignal(0, SIGBREAKF_CTRL_C);
                            // Stored last on purpose: once got differs from -2, the buffer and the
                            // signals are complete and the test may read them.
                            reader.got = got;
                        }),
                  nullptr);
    }
    static bool Done(const Reader& reader) { return reader.got != -2; }
    // The reader waits in exec: its packet is at the console.
    static bool ReaderWaits() {
        // The kernel lock keeps the task from ending between the lookup and the look at its state.
        // A reader not yet started or already gone counts as not waiting.
        kernel::KernelLock lock;
        Task* task = exec::FindTask("reader");
        return task != nullptr && task->tc_State == TS_WAIT;
    }

    DOSIFace* dos_ = nullptr;
};

TEST_F(ConsoleWindowTest, OutputShowsInItsWindowUntilTheHandleIsClosed) {
    // The description gives left, top, width, height, title and then options, which the checks on
    // the window below follow.
    BPTR con = dos_->Open("CON:20/30/400/160/Console Test/CLOSE", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Console Test");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LeftEdge, 20);
    EXPECT_EQ(w->TopEdge, 30);
    EXPECT_EQ(w->Width, 400);
    EXPECT_TRUE(w->Flags & WFLG_CLOSEGADGET);
    EXPECT_EQ(dos_->FPuts(con, "Hello\nWorld"), 0);
    EXPECT_TRUE(dos_->IsInteractive(con));
    EXPECT_TRUE(RowShows(w, 0, "Hello"));
    EXPECT_TRUE(RowShows(w, 1, "World"));
    EXPECT_TRUE(RowShows(w, 2, ""));
    // "World" fills columns 0 to 4, so the cursor is expected at column 5, five character widths
    // from the margin.
    EXPECT_NE(PenInRow(w, 1, 5 * w->RPort->Font->tf_XSize), static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]))
        << "the cursor stands after the text";
    // The form feed empties the console and restarts at row 0, so the old "World" in row 1 must be
    // gone too.
    EXPECT_EQ(dos_->FPuts(con, "\fCleared"), 0);
    EXPECT_TRUE(RowShows(w, 0, "Cleared"));
    EXPECT_TRUE(RowShows(w, 1, ""));
    EXPECT_TRUE(dos_->Close(con));
    EXPECT_TRUE(Eventually([&] { return WindowTitled("Console Test") == nullptr; }));
}

TEST_F(ConsoleWindowTest, ATypedLineIsEchoedAndHandedToTheRead) {
    BPTR con = dos_->Open("CON:0/20/400/160/Typing", MODE_OLDFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Typing");
    ASSERT_NE(w, nullptr);
    Reader reader;
    StartReader(con, reader);
    ASSERT_TRUE(host::TypeText("hi there!"));
    // Backspace takes the "!" back before the line is handed over, so neither the echo nor the
    // read may contain it.
    host::InjectKeyStroke(kBackspaceKey, 0);
    host::WaitInputIdle();
    EXPECT_TRUE(Eventually([&] { return RowShows(w, 0, "hi there"); }));
    EXPECT_FALSE(Done(reader)) << "no line before Return";
    host::InjectKeyStroke(kReturnKey, 0);
    ASSERT_TRUE(Eventually([&] { return Done(reader); }));
    // Return adds the newline to the line, so the read gets nine bytes: the eight of "hi there"
    // and "\n".
    EXPECT_EQ(std::string(reader.buffer, static_cast<size_t>(reader.got.load())), "hi there\n");
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, TheCloseGadgetAndCtrlBackslashGiveEndOfFile) {
    BPTR con = dos_->Open("CON:0/20/400/160/Ending/CLOSE", MODE_OLDFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Ending");
    ASSERT_NE(w, nullptr);
    Reader first;
    StartReader(con, first);
    PressCtrl(kBackslashKey);
    ASSERT_TRUE(Eventually([&] { return Done(first); }));
    EXPECT_EQ(first.got, 0);
    // Ctrl-\ ends one read; the close gadget every one after it.
    Reader second;
    StartReader(con, second);
    ClickCloseGadget(w);
    ASSERT_TRUE(Eventually([&] { return Done(second); }));
    EXPECT_EQ(second.got, 0);
    char byte;
    // This read runs on the test's own task with no key to end it, so it returns only because the
    // closed state persists.
    EXPECT_EQ(dos_->Read(con, &byte, 1), 0);
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, CtrlCSendsTheBreakToTheWaitingReader) {
    BPTR con = dos_->Open("CON:0/20/400/160/Breaking", MODE_OLDFILE);
    ASSERT_NE(con, ZERO);
    Reader reader;
    StartReader(con, reader);
    // The read must be waiting at the console before the key comes.
    ASSERT_TRUE(Eventually([] { return ReaderWaits(); }));
    PressCtrl(kCKey);
    host::WaitInputIdle();
    // The break does not finish the read. Return does, with an empty line, so the reader gets one
    // byte, the newline, and finds the break signal set as well.
    host::InjectKeyStroke(kReturnKey, 0);
    ASSERT_TRUE(Eventually([&] { return Done(reader); }));
    EXPECT_EQ(reader.got, 1);
    EXPECT_TRUE(reader.signals & SIGBREAKF_CTRL_C);
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, WaitKeepsTheWindowUntilTheUserClosesIt) {
    BPTR con = dos_->Open("CON:0/20/400/160/Waiting/WAIT", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Waiting");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Flags & WFLG_CLOSEGADGET);
    dos_->FPuts(con, "Done.\n");
    // Closing the handle succeeds at once although the window stays; the window pointer remains
    // usable until the close gadget is clicked.
    EXPECT_TRUE(dos_->Close(con));
    // The console still serves its window: what is typed shows.
    ASSERT_TRUE(host::TypeText("x"));
    // The newline after "Done." left the cursor in row 1, so the typed character is expected
    // there.
    EXPECT_TRUE(Eventually([&] { return RowShows(w, 1, "x"); }));
    EXPECT_EQ(WindowTitled("Waiting"), w);
    ClickCloseGadget(w);
    EXPECT_TRUE(Eventually([&] { return WindowTitled("Waiting") == nullptr; }));
}

TEST_F(ConsoleWindowTest, AutoOpensTheWindowAtTheFirstOutput) {
    BPTR con = dos_->Open("CON:0/20/400/160/Later/AUTO", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    // Opening the handle alone must not bring up a window; the FPuts that follows does, and by its
    // return the window can be found.
    EXPECT_EQ(WindowTitled("Later"), nullptr);
    dos_->FPuts(con, "now");
    Window* w = WindowTitled("Later");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(RowShows(w, 0, "now"));
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, TheBellFlashesTheWindowUntilItsNextEvent) {
    BPTR con = dos_->Open("CON:0/20/400/160/Bell", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Bell");
    ASSERT_NE(w, nullptr);
    UBYTE backPen = static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]);
    EXPECT_EQ(PenInRow(w, 3, 0), backPen);
    dos_->FPuts(con, "ring\a");
    // Row 3 has no text in it, so a pen other than the background there can come only from the
    // flash.
    EXPECT_NE(PenInRow(w, 3, 0), backPen);
    host::InjectKey(0x60, 0, false);  // a Shift press: a key without characters
    EXPECT_TRUE(Eventually([&] { return PenInRow(w, 3, 0) == backPen; }));
    EXPECT_TRUE(RowShows(w, 0, "ring"));
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, ANewWindowSizeKeepsTheLatestLinesAndWrapsAtTheNewWidth) {
    BPTR con = dos_->Open("CON:0/20/400/200/Sizes", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    Window* w = WindowTitled("Sizes");
    ASSERT_NE(w, nullptr);
    // Eight lines numbered by their content, so the rows show which of them survive when the
    // window shrinks to three.
    dos_->FPuts(con, "1\n2\n3\n4\n5\n6\n7\n8");
    // Room for 16 columns and 3 rows of the font.
    TextFont* font = w->RPort->Font;
    LONG width = w->BorderLeft + w->BorderRight + 2 * console::kTextMarginX + 16 * font->tf_XSize;
    LONG height = w->BorderTop + w->BorderBottom + 2 * console::kTextMarginY + 3 * font->tf_YSize;
    IIntuition->ChangeWindowBox(w, 0, 20, width, height);
    EXPECT_TRUE(Eventually([&] { return RowShows(w, 0, "6"); }));
    EXPECT_TRUE(RowShows(w, 2, "8"));
    // Eighteen letters in sixteen columns: A to P fill row 0 and "QR" wraps to row 1.
    dos_->FPuts(con, "\fABCDEFGHIJKLMNOPQR");
    EXPECT_TRUE(RowShows(w, 0, "ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(RowShows(w, 1, "QR"));
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, ScreenOpensTheWindowOnThatPublicScreen) {
    BPTR con = dos_->Open("CON:0/20/300/100/There/SCREEN Other", MODE_NEWFILE);
    ASSERT_NE(con, ZERO);
    // The lock on the public screen holds it open while its window list is walked, and is given
    // back before the console is closed.
    Screen* other = IIntuition->LockPubScreen("Other");
    ASSERT_NE(other, nullptr);
    // WindowTitled searches the Workbench screen alone, hence the separate walk over the other
    // screen's windows below.
    EXPECT_EQ(WindowTitled("There"), nullptr) << "not on the Workbench screen";
    Window* found = nullptr;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        for (Window* w = other->FirstWindow; w != nullptr; w = w->NextWindow) {
            if (w->Title != nullptr && std::strcmp(reinterpret_cast<const char*>(w->Title), "There") == 0) found = w;
        }
    }
    EXPECT_NE(found, nullptr);
    IIntuition->UnlockPubScreen(nullptr, other);
    EXPECT_TRUE(dos_->Close(con));
}

TEST_F(ConsoleWindowTest, DescriptionsThatCannotOpenSayWhy) {
    // The first description has a left edge that is no number, the second is well formed but names
    // a screen that does not exist. The two must be told apart by IoErr.
    const struct {
        const char* name;
        LONG error;
    } cases[] = {
        {"CON:x/0/200/100/Bad", ERROR_BAD_STREAM_NAME},
        {"CON:0/0/200/100/Elsewhere/SCREEN NoSuchScreen", ERROR_OBJECT_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_->Open(c.name, MODE_NEWFILE), ZERO);
        EXPECT_EQ(dos_->IoErr(), c.error);
    }
}

TEST_F(ConsoleWindowTest, PlainConIsTheHostTerminal) {
    std::string path = root_ + "/terminal";
    int capture = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    // Text still buffered in stdout would otherwise be written after the switch and end up in the
    // captured file.
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(capture, STDOUT_FILENO);
    BPTR con = dos_->Open("CON:", MODE_NEWFILE);
    // A failed open is carried as -1 rather than asserted here, because leaving the test now would
    // keep stdout pointed at the file.
    LONG put = con != ZERO ? dos_->Write(con, "to the terminal\n", 16) : -1;
    // The real stdout comes back before the first check, so failure messages reach the test's
    // output and not the capture.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(capture);
    ASSERT_NE(con, ZERO);
    EXPECT_EQ(put, 16);
    EXPECT_EQ(screen->FirstWindow, nullptr) << "no window opened";
    EXPECT_TRUE(dos_->Close(con));
    EXPECT_EQ(Contents("terminal"), "to the terminal\n");
}

}  // namespace
