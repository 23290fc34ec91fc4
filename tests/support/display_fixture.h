// A booted machine with a small headless screen and graphics, layers and
// intuition opened, plus helpers to read IDCMP messages and pixels.
#pragma once

#include <vector>

#include "display/display.h"
#include "display/display_control.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/layers.h"
#include "support/booted_platform.h"

// Boots a machine on a 640 by 480 headless display and holds a lock on its default public screen
// for the whole test. SetUp fixes the display before the boot, then opens the libraries, then
// takes the screen; TearDown goes the other way. Tests open windows, collect their messages as
// plain copies and compare screen pens by position.
struct ReceivedMessage {
    ULONG cls;
    UWORD code;
    UWORD qualifier;
    APTR address;
    WORD mouseX, mouseY;
    ULONG seconds, micros;
};

class DisplayTest : public BootedPlatform {
protected:
    void SetUp() override {
        // Must be filled before the base SetUp, which hands it to the host ahead of booting;
        // Configure runs last so a test can override these values.
        host::DisplayConfig& config = displayConfig_.emplace();
        config.backend = "headless";
        config.screenWidth = 640;
        config.screenHeight = 480;
        Configure(config);
        BootedPlatform::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is checked
        // here.
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("graphics.library", IGraphics), nullptr);
        ASSERT_NE(OpenInterface("intuition.library", IIntuition), nullptr);
        screen = IIntuition->LockPubScreen(nullptr);
        ASSERT_NE(screen, nullptr);
        dri = IIntuition->GetScreenDrawInfo(screen);
    }
    void TearDown() override {
        // Null when SetUp stopped early. The screen goes back first, since the base TearDown
        // closes intuition and clears IIntuition.
        if (screen != nullptr) {
            IIntuition->FreeScreenDrawInfo(screen, dri);
            IIntuition->UnlockPubScreen(nullptr, screen);
        }
        BootedPlatform::TearDown();
    }
    // Tests change the configuration here.
    virtual void Configure(host::DisplayConfig&) {}

    // Every message now at the window's port, replied.
    std::vector<ReceivedMessage> Drain(Window* w) {
        // Lets pending input arrive first, or its messages could be missed.
        host::WaitInputIdle();
        std::vector<ReceivedMessage> out;
        while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort))) {
            // Copied before the reply, after which the message is no longer ours to read.
            out.push_back({m->Class, m->Code, m->Qualifier, m->IAddress, m->MouseX, m->MouseY, m->Seconds, m->Micros});
            IExec->ReplyMsg(&m->ExecMessage);
        }
        return out;
    }
    static std::vector<ULONG> Classes(const std::vector<ReceivedMessage>& msgs) {
        std::vector<ULONG> out;
        for (const auto& m : msgs) out.push_back(m.cls);
        return out;
    }
    UBYTE ScreenPen(LONG x, LONG y) {
        UWORD w = 0, h = 0;
        std::vector<UBYTE> pens = host::ComposeScreenPens(screen, &w, &h);
        // Pens lie row by row: with w 640, x 10 and y 2 give index 1290. x must be below w.
        return pens.at(static_cast<size_t>(y) * w + x);
    }
    Window* OpenTestWindow(LONG left, LONG top, LONG width, LONG height, ULONG flags, ULONG idcmp,
                           Hook* backFill = nullptr) {
        // A null backFill means the standard backfill, and -1 sets no maximum size. The caller
        // closes the window.
        return IIntuition->OpenWindowTags(WA_Left, left, WA_Top, top, WA_Width, width, WA_Height, height, WA_Flags,
                                          flags, WA_IDCMP, idcmp, WA_Title, "Test", WA_BackFill, backFill, WA_MinWidth,
                                          60, WA_MinHeight, 40, WA_MaxWidth, -1, WA_MaxHeight, -1, TAG_DONE);
    }

    GraphicsIFace* IGraphics = nullptr;
    IntuitionIFace* IIntuition = nullptr;
    Screen* screen = nullptr;
    DrawInfo* dri = nullptr;
};
