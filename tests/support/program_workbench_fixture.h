// The main window's machine (main_window_fixture.h) with the Workbench
// running on its screen and the program's Workbench set-up done, the
// window closed at the start. The test's own task is the program's main
// task: it serves the AppMessages and break signals with ServeRound.
#pragma once

#include <string>
#include <vector>

#include "platform/icon.h"
#include "platform/workbench.h"
#include "program/program.h"
#include "support/eventually.h"
#include "support/main_window_fixture.h"
#include "workbench/app_icon.h"
#include "workbench/workbench.h"
#include "workbench/workbench_control.h"
#include "workbench/workbench_process.h"

class ProgramWorkbenchTest : public MainWindowTest {
protected:
    void SetUp() override {
        workbench_ = true;
        openAtStart_ = false;
        if (hostConf_.empty()) hostConf_ = "[workbench]\nhome = T\n";
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("icon.library", IIcon), nullptr);
        ASSERT_NE(OpenInterface("workbench.library", IWorkbench), nullptr);
    }
    void TearDown() override {
        CloseMainWindow();
        RemoveWorkbench();
        MainWindowTest::TearDown();
    }

    // The set-up as the start makes it, with the settings the test chose.
    void SetUpWorkbench() {
        ASSERT_EQ(SetupWorkbench(), 0);
        UpdateAppIcon();
    }

    static void Settle() {
        host::WaitInputIdle();
        wb::WaitWorkbenchIdle();
    }

    // Whether the backdrop shows an icon labelled `label`.
    static bool BackdropShows(const std::string& label) {
        Settle();
        std::vector<std::string> lines;
        std::string why;
        if (!wb::ListIcons("", &lines, &why)) return false;
        for (const std::string& line : lines) {
            if (line.rfind(label + " ", 0) == 0) return true;
        }
        return false;
    }

    // Serves what the main loop would once `signals` have come; false when
    // none came within a few seconds, so that a signal never sent fails
    // the test rather than hangs it.
    bool ServeUntil(ULONG signals) {
        if (!Eventually([&] { return (IExec->SetSignal(0, 0) & signals) != 0; })) return false;
        ServeMainLoopRound(IExec->Wait(signals));
        return true;
    }
    // The AppMessage the Workbench sends for the user's action, served.
    bool ServeAppMessage() { return ServeUntil(appSignal); }
};
