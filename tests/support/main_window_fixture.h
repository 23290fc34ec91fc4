// A booted machine with the job store (job_store_fixture.h), the
// libraries of the window, and the main window open on a headless screen
// of 640 by 480 pixels, with helpers that read the window's pixels and
// find texts in them. A test that needs other settings or another
// display sets them, then calls CloseMainWindow and OpenMainWindow, or
// sets openAtStart_ to false before SetUp. The pixel helpers read another
// window of the test's own when view_ names it.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/libraries.h"
#include "display/display_control.h"
#include "jobs/selection.h"
#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "support/job_store_fixture.h"
#include "support/window_on.h"
#include "ui/job_list.h"
#include "ui/main_window.h"

class MainWindowTest : public WindowOn<JobStoreTest> {
protected:
    void SetUp() override {
        if (!displayConfig_) {
            host::DisplayConfig& config = displayConfig_.emplace();
            config.screenWidth = 640;
            config.screenHeight = 480;
        }
        WindowOn::SetUp();
        if (HasFatalFailure()) return;
        screen_ = IIntuition->LockPubScreen(nullptr);
        ASSERT_NE(screen_, nullptr);
        selectedJob = nextJobMarker;
        selectedIndex = 0;
        if (openAtStart_) OpenWindow();
    }
    void TearDown() override {
        if (screen_) {
            CloseMainWindow();
            IIntuition->UnlockPubScreen(nullptr, screen_);
        }
        screen_ = nullptr;
        WindowOn::TearDown();
    }

    // Closes and opens the window again, as after a change of settings.
    void Reopen() {
        CloseMainWindow();
        OpenWindow();
    }

    // A job above the marker with the list shown again.
    Job* Queue(const char* name, ULONG size) {
        Job* job = AddJob(name, size);
        RefreshJobList(TRUE);
        return job;
    }

    // The window the pixel helpers read: view_, else the main window.
    Window* Shown() const { return view_ ? view_ : mainWindow; }

    // The classes of the messages now at the main window's port, replied,
    // with the gadget of each.
    std::vector<std::pair<ULONG, APTR>> Drain() {
        host::WaitInputIdle();
        std::vector<std::pair<ULONG, APTR>> out;
        while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(mainWindow->UserPort))) {
            out.emplace_back(m->Class, m->IAddress);
            IExec->ReplyMsg(&m->ExecMessage);
        }
        return out;
    }

    // The window's pens as the screen shows them now, read at points of the
    // window: one picture of the screen for many points.
    struct ShownPens {
        std::vector<UBYTE> pens;
        UWORD width = 0;
        LONG left = 0, top = 0;
        UBYTE operator()(LONG x, LONG y) const { return pens.at(static_cast<size_t>(top + y) * width + left + x); }
    };
    ShownPens PensNow() {
        ShownPens shown;
        UWORD height = 0;
        shown.pens = host::ComposeScreenPens(screen_, &shown.width, &height);
        shown.left = Shown()->LeftEdge;
        shown.top = Shown()->TopEdge;
        return shown;
    }
    // The pen at a point of the window, as the screen shows it.
    UBYTE WindowPen(LONG x, LONG y) { return PensNow()(x, y); }
    UWORD Pen(ULONG which) const { return drawInfo->dri_Pens[which]; }

    // Whether the window shows `text` in `pen` with its start at `x` on the
    // baseline `baseline` (window coordinates), in the window's font and
    // `style`: every pixel that the text sets is in `pen`, every other of
    // its box is not.
    bool ShowsText(CONST_STRPTR text, LONG x, LONG baseline, UWORD pen, ULONG style = FS_NORMAL) {
        ULONG length = static_cast<ULONG>(std::strlen(text));
        RastPort probe;
        Probe(&probe, style);
        LONG width = IGraphics->TextLength(&probe, text, length) + 1;
        LONG height = windowFont->tf_YSize;
        BitMap* bitmap =
            IGraphics->AllocBitMap(static_cast<ULONG>(width), static_cast<ULONG>(height), 8, BMF_CLEAR, nullptr);
        probe.BitMap = bitmap;
        IGraphics->SetAPen(&probe, 1);
        IGraphics->SetDrMd(&probe, JAM1);
        IGraphics->Move(&probe, 0, probe.TxBaseline);
        IGraphics->Text(&probe, text, length);
        UWORD sw = 0, sh = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(screen_, &sw, &sh);
        LONG left = Shown()->LeftEdge + x, top = Shown()->TopEdge + baseline - probe.TxBaseline;
        bool same = true;
        for (LONG row = 0; row < height && same; ++row) {
            for (LONG column = 0; column < width && same; ++column) {
                bool set = bitmap->Planes[0][row * bitmap->BytesPerRow + column] != 0;
                bool shown = pens.at(static_cast<size_t>(top + row) * sw + left + column) == pen;
                same = set == shown;
            }
        }
        IGraphics->FreeBitMap(bitmap);
        return same;
    }
    // The same for a text that ends at `right`.
    bool ShowsTextEndingAt(CONST_STRPTR text, LONG right, LONG baseline, UWORD pen, ULONG style = FS_NORMAL) {
        RastPort probe;
        Probe(&probe, style);
        return ShowsText(text, right - IGraphics->TextLength(&probe, text, static_cast<ULONG>(std::strlen(text))),
                         baseline, pen, style);
    }
    // A rastport with the window's font in `style`, as the rows draw.
    void Probe(RastPort* probe, ULONG style) {
        IGraphics->InitRastPort(probe);
        IGraphics->SetFont(probe, windowFont);
        IGraphics->SetSoftStyle(probe, style, FSF_BOLD | FSF_UNDERLINED | FSF_ITALIC);
    }
    // Whether any pixel of the box (window coordinates) is in `pen`.
    bool AnyPen(LONG left, LONG top, LONG right, LONG bottom, UWORD pen) {
        ShownPens shown = PensNow();
        for (LONG y = top; y <= bottom; ++y) {
            for (LONG x = left; x <= right; ++x) {
                if (shown(x, y) == pen) return true;
            }
        }
        return false;
    }

    // Row `n` of the job list: its bounds as the list view gives them to
    // the render hook, the start of its texts and its baseline.
    struct Row {
        LONG minX, minY, maxX, maxY, x0, baseline;
    };
    Row RowAt(LONG n) const {
        const Gadget* list = jobListView;
        Row row{};
        row.minX = list->LeftEdge + 2;
        row.minY = list->TopEdge + 2 + n * fontHeight;
        row.maxX = list->LeftEdge + list->Width - scrollerWidth - 3;
        row.maxY = row.minY + fontHeight - 1;
        row.x0 = row.minX + 4;
        row.baseline = row.minY + windowFont->tf_Baseline;
        return row;
    }
    // Where the columns of a row end or start, as the titles above them.
    LONG CopiesEnd(const Row& row) const { return row.x0 + nameWidth + charWidth + copiesWidth; }
    LONG SizeEnd(const Row& row) const { return row.x0 + nameWidth + copiesWidth + sizeWidth + 2 * charWidth; }
    LONG DateStart(const Row& row) const { return row.x0 + nameWidth + copiesWidth + sizeWidth + 3 * charWidth; }

    bool openAtStart_ = true;
    Window* view_ = nullptr;
    Screen* screen_ = nullptr;
};
