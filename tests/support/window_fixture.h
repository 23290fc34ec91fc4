// A machine with the program's main window open on a headless screen,
// over the queue of JobQueueTest, and the helpers that work it as a user
// would: keys and clicks go through the input task to the window, and
// the test's own task (the program's main task) serves what arrives.
#pragma once

#include <string>

#include "core/catalog.h"
#include "display/display_control.h"
#include "display/type_text.h"
#include "gadtools/gt_gadget.h"
#include "intuition/intuition_platform.h"
#include "keymap/type_text.h"
#include "platform/asl.h"
#include "platform/datatypes.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/workbench.h"
#include "support/queue_fixture.h"
#include "support/window_on.h"
#include "ui/main_window.h"
#include "ui/window_events.h"

class WindowTest : public WindowOn<JobQueueTest> {
protected:
    void SetUp() override {
        WindowOn::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("keymap.library", IKeymap), nullptr);
        ASSERT_NE(OpenInterface("datatypes.library", IDataTypes), nullptr);
        ASSERT_NE(OpenInterface("workbench.library", IWorkbench), nullptr);
    }

    // Opens the window over the queue as it stands, with what it queued served.
    void Open() {
        OpenWindow();
        if (HasFatalFailure()) return;
        Serve();
    }

    // Everything the input task has queued for the window, served.
    static void Serve() {
        host::WaitInputIdle();
        HandleWindowEvents();
    }
    static void Press(UWORD code, UWORD qualifier = 0) {
        host::InjectKey(code, qualifier, false);
        Serve();
    }
    static void Release(UWORD code, UWORD qualifier = 0) {
        host::InjectKey(code, qualifier, true);
        Serve();
    }
    static void Stroke(UWORD code, UWORD qualifier = 0) {
        Press(code, qualifier);
        Release(code, qualifier);
    }
    // A letter's key, as the default keymap has it.
    static UWORD KeyOf(char c) {
        UWORD code = 0, qualifier = 0;
        EXPECT_TRUE(keymap::KeyForChar(c, &code, &qualifier)) << c;
        return code;
    }
    // A click in the middle of a gadget of the window.
    static void Click(Gadget* gadget) {
        host::InjectClick(mainWindow->LeftEdge + gadget->LeftEdge + gadget->Width / 2,
                          mainWindow->TopEdge + gadget->TopEdge + gadget->Height / 2);
        Serve();
    }
    // A click on row `row` of the job list.
    static void ClickRow(LONG row) {
        host::InjectClick(mainWindow->LeftEdge + listLeft + 20,
                          mainWindow->TopEdge + listTop + 2 + row * fontHeight + fontHeight / 2);
        Serve();
    }
    static bool Disabled(Gadget* gadget) { return (gadget->Flags & GFLG_DISABLED) != 0; }
    static LONG CycleEntry() {
        ULONG active = 99;
        IGadTools->GT_GetGadgetAttrs(stateCycle, mainWindow, nullptr, GTCY_Active, &active, TAG_DONE);
        return static_cast<LONG>(active);
    }
    // The open window of the screen with that title, or NULL.
    static Window* WindowTitled(const std::string& title) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        Screen* screen = IIntuition->LockPubScreen(nullptr);
        Window* found = nullptr;
        for (Window* w = screen->FirstWindow; w; w = w->NextWindow) {
            if (w->Title && title == w->Title) found = w;
        }
        IIntuition->UnlockPubScreen(nullptr, screen);
        return found;
    }
    // TRUE once the text or number field of the window titled `title`
    // takes keys.
    static bool FieldEditing(const char* title) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        Window* w = WindowTitled(title);
        for (Gadget* g = w ? w->FirstGadget : nullptr; g; g = g->NextGadget) {
            gadtools::GTGadget* gt = gadtools::FromGadget(g);
            if (gt && (gt->kind == STRING_KIND || gt->kind == INTEGER_KIND)) return gt->editing;
        }
        return false;
    }
};
