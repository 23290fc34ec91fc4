// The one way the tests boot a machine for the main window: the machine of
// `Machine` (JobStoreTest, or JobQueueTest with the capture and timers up),
// the libraries the window opens with, and the window's lasting state as in
// a fresh program. The window is closed at the end, whoever opened it.
// MainWindowTest (pixels) and WindowTest (input) build on it.
#pragma once

#include "core/libraries.h"
#include "platform/asl.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "program/menu_handlers.h"
#include "ui/main_window.h"

template <class Machine>
class WindowOn : public Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        if (this->HasFatalFailure()) return;
        ASSERT_NE(this->OpenInterface("graphics.library", IGraphics), nullptr);
        ASSERT_NE(this->OpenInterface("gadtools.library", IGadTools), nullptr);
        ASSERT_NE(this->OpenInterface("asl.library", IAsl), nullptr);
        focusIndex = GAD_STATE;
        listHeight = 0;
        windowIconified = 0;
        menuHandlers = programMenuHandlers;  // as the start-up hands it over
    }
    void TearDown() override {
        CloseMainWindow();
        Machine::TearDown();
    }

    // Opens the window over the queue as it stands.
    static void OpenWindow() {
        OpenMainWindow();
        ASSERT_NE(mainWindow, nullptr);
    }
};
