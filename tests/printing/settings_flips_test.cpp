// The Settings menu's flips take effect at the next use of their option:
// the next removal asks, the next print ends with a form feed, the next
// saved job gets its icon.
#include <filesystem>

#include "intuition/menu_strip.h"
#include "printing/job_actions.h"
#include "printing/job_files.h"
#include "support/operations_fixture.h"

namespace {

using SettingsFlips = OperationsTest;

TEST_F(SettingsFlips, SafeRemoveAsksAtTheNextRemove) {
    settings[OPT_SAFEREMOVE] = 0;
    Select(Queue("sw000a", true));
    Open();
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Settings", "Safe remove?"));
    Serve();
    RequesterAnswers answers({0});
    RemoveSelectedJob();
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Do you really want to remove 'a'?"});
    EXPECT_NE(FindJob("sw000a"), nullptr);
}

TEST_F(SettingsFlips, AutoFormFeedEndsTheNextPrint) {
    settings[OPT_AUTOFF] = 0;
    Open();
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Settings", "Auto Form Feed?"));
    Serve();
    Queue("sw000a", false, 1);
    StartNextJob();
    EXPECT_TRUE(Eventually([&] {
        ServeMainLoopRound(IExec->SetSignal(0, spoolSignal | timerSignal));
        return !currentJob && FindJob("sw000a") == nullptr;
    }));
    EXPECT_EQ(Contents("Output/par0"), std::string(10, 'x') + "\f");
}

TEST_F(SettingsFlips, CreateIconsGivesTheNextSavedJobAnIcon) {
    settings[OPT_CREATEICONS] = 0;
    std::filesystem::path saved = std::filesystem::path(root_) / "Saved";
    std::filesystem::create_directories(saved);
    Select(Queue("sw000a", true));
    Open();
    ASSERT_TRUE(intui::ChooseMenuItem(mainWindow, "Settings", "Create Icons?"));
    Serve();
    ChooseInFileRequester(saved.string(), {"a"});
    SaveSelectedJobAs();
    AwaitUser();
    EXPECT_TRUE(std::filesystem::exists(saved / "a.info"));
}

}  // namespace
