// The display demo's window: a sizable window on the default public screen
// with a custom gauge gadget (a hook), a BOOPSI button that asks with an
// EasyRequest, patterned fills, a dotted line and text on the baseline.
// Shared by the demo program and its test.
#pragma once

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/intuition.h"

// Builds, draws and serves one window. Open has to succeed before the other methods are used: it
// takes the screen lock, the pens and the button they work with, and Close gives them back. Handle
// runs when the window's port signals and leads on to DrawContents, to Ask or to a new level. A
// change of level or status refreshes the gauge, whose drawing comes back through the hook into
// GaugeDispatch. Hook and window keep pointers into this object, so it must stay at its address
// while open.
struct DemoWindow {
    IntuitionIFace* I = nullptr;
    GraphicsIFace* G = nullptr;
    Screen* screen = nullptr;
    DrawInfo* dri = nullptr;
    Window* window = nullptr;
    Gadget* button = nullptr;
    Gadget gauge{};
    Hook gaugeHook{};
    ULONG level = 30;  // percent
    LONG lastAnswer = -1;
    int refreshes = 0;
    char status[64] = "Press Ask or the cursor keys";

    // Called through gaugeHook, so it is static and finds its object in h_Data. It takes RastPort
    // and pens from the message instead of the window member, as a first rendering can come from
    // inside OpenWindowTags, before that member is set.
    static uintptr_t GaugeDispatch(Hook* hook, APTR object, APTR message) {
        auto* self = static_cast<DemoWindow*>(hook->h_Data);
        auto* g = static_cast<Gadget*>(object);
        auto msg = static_cast<Msg>(message);
        if (msg->MethodID != GM_RENDER) return 0;  // no hit: the gauge never goes active
        auto* render = reinterpret_cast<gpRender*>(msg);
        RastPort* rp = render->gpr_RPort;
        const UWORD* pens = render->gpr_GInfo->gi_DrInfo->dri_Pens;
        LONG x = g->LeftEdge, y = g->TopEdge, w = g->Width, h = g->Height;
        // First column of the unfilled part, inside a one-pixel frame. With w = 396 and level 30
        // it is x + 1 + 11820 / 100 = x + 119, so the fill covers x + 1 to x + 118.
        LONG end = x + 1 + (static_cast<LONG>(self->level) * (w - 2)) / 100;
        self->G->SetDrMd(rp, JAM1);
        self->G->SetAPen(rp, pens[FILLPEN]);
        if (end - 1 > x + 1) self->G->RectFill(rp, x + 1, y + 1, end - 1, y + h - 2);
        self->G->SetAPen(rp, pens[BACKGROUNDPEN]);
        // At level 100 end is x + w - 1, beyond the last inner column, and there is no rest to
        // clear.
        if (end < x + w - 2) self->G->RectFill(rp, end, y + 1, x + w - 2, y + h - 2);
        // The frame is one pen path: dark up the left side and along the top, then light down the
        // right side and back along the bottom, which makes the gauge look sunken.
        self->G->SetAPen(rp, pens[SHADOWPEN]);
        self->G->Move(rp, x, y + h - 1);
        self->G->Draw(rp, x, y);
        self->G->Draw(rp, x + w - 1, y);
        self->G->SetAPen(rp, pens[SHINEPEN]);
        self->G->Draw(rp, x + w - 1, y + h - 1);
        self->G->Draw(rp, x + 1, y + h - 1);
        ULONG len = static_cast<ULONG>(std::strlen(self->status));
        TextExtent te;
        // TextFit gives the number of characters that fit inside the frame and their extent, so a
        // long status is cut and the shown part is centred. 224 pixels of text in a width of 396
        // start at x + 1 + 170 / 2 = x + 86.
        ULONG fit = self->G->TextFit(rp, self->status, len, &te, nullptr, 1, w - 2, h - 2);
        self->G->SetAPen(rp, pens[FILLTEXTPEN]);
        self->G->Move(rp, x + 1 + (w - 2 - te.te_Width) / 2, y + 1 + (h - 2 - rp->TxHeight) / 2 + rp->TxBaseline);
        self->G->Text(rp, self->status, fit);
        return 0;
    }

    bool Open(IntuitionIFace* intuition, GraphicsIFace* graphics) {
        I = intuition;
        G = graphics;
        screen = I->LockPubScreen(nullptr);
        if (screen == nullptr) return false;
        dri = I->GetScreenDrawInfo(screen);
        LONG font = dri->dri_Font->tf_YSize;
        LONG top = screen->BarHeight + 1 + 8;
        button = static_cast<Gadget*>(I->NewObject(nullptr, "buttongclass", GA_Left, 12, GA_Top, top, GA_Width,
                                                   12 * dri->dri_Font->tf_XSize, GA_Height, font + 6, GA_Text,
                                                   "Ask ...", GA_RelVerify, TRUE, GA_ID, 1, TAG_DONE));
        gaugeHook.h_Entry = GaugeDispatch;
        // The hook needs its entry and data before the window opens, since rendering may start
        // there.
        gaugeHook.h_Data = this;
        gauge.LeftEdge = 12;
        gauge.Width = 420 - 24;
        gauge.Height = static_cast<WORD>(font + 6);
        gauge.TopEdge = static_cast<WORD>(260 - 10 - gauge.Height - 8);  // above the size gadget's border
        gauge.Flags = GFLG_GADGHNONE;
        gauge.GadgetType = GTYP_CUSTOMGADGET;
        // For a custom gadget MutualExclude carries the address of its hook.
        gauge.MutualExclude = reinterpret_cast<uintptr_t>(&gaugeHook);
        // The gauge heads the list and the button follows, so passing &gauge to the window adds
        // both, while a refresh count of 1 from the gauge leaves the button out.
        gauge.NextGadget = button;
        static WORD zoom[4] = {-1, -1, 420, 160};
        // Minimum and maximum width are both 420, so only the height can change and the gauge's
        // width is set just once.
        window = I->OpenWindowTags(
            WA_Left, 40, WA_Top, screen->BarHeight + 20, WA_Width, 420, WA_Height, 260, WA_MinWidth, 420, WA_MaxWidth,
            420, WA_MinHeight, 160, WA_MaxHeight, -1, WA_Zoom, zoom, WA_Title, "Display demo", WA_ScreenTitle,
            "Spoolsteward display demo", WA_PubScreen, screen, WA_Gadgets, &gauge, WA_Flags,
            WFLG_SIZEGADGET | WFLG_SIZEBBOTTOM | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET |
                WFLG_SIMPLE_REFRESH | WFLG_ACTIVATE,
            WA_IDCMP,
            IDCMP_CLOSEWINDOW | IDCMP_GADGETUP | IDCMP_NEWSIZE | IDCMP_REFRESHWINDOW | IDCMP_RAWKEY | IDCMP_SIZEVERIFY,
            TAG_DONE);
        if (window == nullptr) {
            Close();
            return false;
        }
        DrawContents();
        return true;
    }

    // Patterned panel, a dotted line and text placed by its baseline.
    void DrawContents() {
        RastPort* rp = window->RPort;
        LONG left = window->BorderLeft, right = window->Width - window->BorderRight - 1;
        LONG top = button->TopEdge + button->Height + 8;
        LONG bottom = gauge.TopEdge - 8;
        // The panel fills the gap between button and gauge; with none left its rectangle would be
        // upside down.
        if (bottom <= top) return;
        static UWORD checker[] = {0xAAAA, 0x5555};
        G->SetDrMd(rp, JAM2);
        G->SetAPen(rp, dri->dri_Pens[SHINEPEN]);
        G->SetBPen(rp, dri->dri_Pens[BACKGROUNDPEN]);
        // The size is a power of two: 1 stands for the two rows of checker. The pattern stays in
        // the RastPort until it is reset, so it is taken out again after the fill.
        SetAfPt(rp, checker, 1);
        G->RectFill(rp, left + 12, top, right - 12, bottom);
        SetAfPt(rp, nullptr, 0);
        G->SetBPen(rp, dri->dri_Pens[SHADOWPEN]);
        // Four pixels on, four off. In JAM2 the gaps are drawn too, in the shadow pen. The solid
        // pattern is put back below so that later lines are not dotted.
        SetDrPt(rp, 0xF0F0);
        G->Move(rp, left + 12, top + 4);
        G->Draw(rp, right - 12, top + 4);
        SetDrPt(rp, 0xFFFF);
        G->SetDrMd(rp, JAM1);
        G->SetAPen(rp, dri->dri_Pens[TEXTPEN]);
        // AskSoftStyle tells which styles can be generated for this font, and only those bits
        // change. The same mask with style 0 returns to plain text for the next line.
        G->SetSoftStyle(rp, FSF_BOLD, G->AskSoftStyle(rp));
        const char* title = "Print queue";
        G->Move(rp, left + 20, top + 12 + rp->TxBaseline);
        G->Text(rp, title, static_cast<ULONG>(std::strlen(title)));
        G->SetSoftStyle(rp, 0, G->AskSoftStyle(rp));
        const char* line = "Report.007      2     1.5M";
        G->Move(rp, left + 20, top + 14 + rp->TxHeight + rp->TxBaseline);
        G->Text(rp, line, static_cast<ULONG>(std::strlen(line)));
        I->RefreshGList(&gauge, window, nullptr, 1);
    }

    // Cuts the text to 63 characters. It must not point into status itself, because snprintf does
    // not allow overlapping buffers.
    void SetStatus(const char* text) {
        std::snprintf(status, sizeof(status), "%s", text);
        I->RefreshGList(&gauge, window, nullptr, 1);
    }

    void Ask() {
        EasyStruct es{sizeof(EasyStruct), 0,       "Display demo", "Print the test page\nof %s?",
                      "Yes|Later|No",     nullptr, nullptr};
        RawDoFmtArg args[] = {reinterpret_cast<RawDoFmtArg>("Report")};
        // Waits here until the user answers. Buttons count from the left starting at 1, but the
        // rightmost gives 0: Yes is 1, Later 2 and No 0.
        lastAnswer = I->EasyRequestArgs(window, &es, nullptr, args);
        char text[64];
        std::snprintf(text, sizeof(text), "Answer %ld", static_cast<long>(lastAnswer));
        SetStatus(text);
    }

    // Serves the messages waiting; false once the window wants to close.
    bool Handle() {
        bool open = true;
        // One signal may stand for several messages, so the port is emptied. A close request does
        // not end the loop, and messages behind it are still replied to.
        while (auto* msg = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(window->UserPort))) {
            ULONG cls = msg->Class;
            UWORD code = msg->Code;
            APTR address = msg->IAddress;
            // The fields are copied first, since the message belongs to Intuition again after the
            // reply. Replying before the work also lets a size-verify request go ahead at once and
            // keeps Intuition from waiting on Ask.
            IExec->ReplyMsg(&msg->ExecMessage);
            switch (cls) {
                case IDCMP_CLOSEWINDOW:
                    open = false;
                    break;
                case IDCMP_GADGETUP:
                    if (address == button) Ask();
                    break;
                case IDCMP_NEWSIZE:
                    // The gauge moves before DrawContents runs, because the panel ends 8 pixels
                    // above it. The erase removes its old image and the button's as well, hence
                    // the button's own refresh.
                    gauge.TopEdge = static_cast<WORD>(window->Height - window->BorderBottom - gauge.Height - 8);
                    G->EraseRect(window->RPort, window->BorderLeft, window->BorderTop,
                                 window->Width - window->BorderRight - 1, window->Height - window->BorderBottom - 1);
                    I->RefreshGList(button, window, nullptr, 1);
                    DrawContents();
                    break;
                case IDCMP_REFRESHWINDOW:
                    ++refreshes;
                    // A simple-refresh window does not keep covered parts. Between these calls
                    // drawing is limited to the damaged area, and TRUE marks the damage as
                    // repaired.
                    I->BeginRefresh(window);
                    DrawContents();
                    I->EndRefresh(window, TRUE);
                    break;
                case IDCMP_RAWKEY:
                    // Steps of ten from 30 meet 0 and 100 exactly, and the test for 0 keeps the
                    // unsigned level from wrapping. Key releases carry an extra 0x80 and match
                    // none of these codes.
                    if (code == 0x4C && level < 100) level += 10;
                    if (code == 0x4D && level > 0) level -= 10;
                    if (code == 0x45) open = false;
                    if (code == 0x4C || code == 0x4D) I->RefreshGList(&gauge, window, nullptr, 1);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    // Also cleans up after an Open that failed at the window, so each part is tested and then
    // cleared.
    void Close() {
        if (window != nullptr) {
            // Unlinks gauge and button before the window goes, so that the button can be disposed
            // of on its own.
            I->RemoveGList(window, &gauge, -1);
            I->CloseWindow(window);
        }
        window = nullptr;
        if (button != nullptr) I->DisposeObject(button);
        button = nullptr;
        if (screen != nullptr) {
            // The draw info belongs to the screen and is returned while the lock still holds it.
            I->FreeScreenDrawInfo(screen, dri);
            I->UnlockPubScreen(nullptr, screen);
        }
        screen = nullptr;
    }
};
