// Pictures of the window's dialogues, made by the program's own code on
// the headless screen: each menu held open, the question of Remove and
// the input window. They go to $SPOOLSTEWARD_PICTURES when set (the
// manual's screenshots are made so), else into the test's root.
#include <cstdlib>
#include <filesystem>

#include "core/catalog.h"
#include "intuition/menu_strip.h"
#include "jobs/job_dates.h"
#include "printing/job_actions.h"
#include "printing/print_engine.h"
#include "support/eventually.h"
#include "support/window_fixture.h"
#include "ui/job_list.h"
#include "ui/requesters.h"

namespace {

class Pictures : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from there, so it is asked for before the
        // queue and window are used.
        if (HasFatalFailure()) return;
        for (Job* job : {Queue("sw000Letter", false, 0), Queue("sw000Invoice", false, 0), Queue("sw000Photo", true, 0)})
            SetJobDate(job, &job->created);
        // Row 1 is Invoice, the job the question of Remove must name.
        selectedIndex = 1;
        Open();
    }
    std::string PathOf(const std::string& name) {
        const char* dir = std::getenv("SPOOLSTEWARD_PICTURES");
        return std::string(dir != nullptr ? dir : root_.c_str()) + "/" + name;
    }
    bool Save(const std::string& name) {
        std::string path = PathOf(name);
        // The size is asked only after a successful save, since file_size throws on a missing
        // file; the limit catches an empty picture.
        return host::SaveScreenPicture(path.c_str()) && std::filesystem::file_size(path) > 1000u;
    }
};

TEST_F(Pictures, EachMenuHeldOpen) {
    for (Menu* menu = menuStrip; menu; menu = menu->NextMenu) {
        std::string name = menu->MenuName;
        host::InjectMove(menu->LeftEdge + 5, 3);
        host::InjectButton(menu->LeftEdge + 5, 3, MENUDOWN);
        // The pointer moves below the screen's bar into the first item, with the right button
        // still held: a BarHeight of 10 gives y = 17.
        host::InjectMove(menu->LeftEdge + 10, mainWindow->WScreen->BarHeight + 1 + 2 + 4, IEQUALIFIER_RBUTTON);
        host::WaitInputIdle();
        ASSERT_TRUE(intui::MenusShown()) << name;
        for (char& c : name) c = static_cast<char>(std::tolower(c));
        EXPECT_TRUE(Save("window-menu-" + name + ".png")) << name;
        // The button is released near the window's bottom edge, away from the items, so that
        // nothing is picked; Hide, for one, would close the window and take the strip this loop
        // walks.
        host::InjectButton(mainWindow->LeftEdge + 5, mainWindow->TopEdge + mainWindow->Height - 3, MENUUP);
        Serve();
        EXPECT_FALSE(intui::MenusShown());
    }
}

// Letter prints, Invoice is paused and locked, Photo waits below the
// marker, Memo is active in its turn.
TEST_F(Pictures, TheQueueWithEachJobsState) {
    Job* letter = FirstJob();
    Job* invoice = NextJob(letter);
    Job* memo = Queue("sw000Memo", false, 1);
    SetJobDate(memo, &memo->created);
    Job* photo = NextJob(nextJobMarker);
    ASSERT_NE(photo, nullptr);
    letter->active = 1;
    invoice->locked = 1;
    photo->active = 1;
    currentJob = letter;
    selectedIndex = 3;  // the marker
    RefreshJobList(TRUE);
    EXPECT_TRUE(Save("window-states.png"));
    currentJob = nullptr;
}

TEST_F(Pictures, TheQuestionOfRemove) {
    settings[OPT_SAFEREMOVE] = 1;
    bool saved = false;
    // The picture is taken from the callback, while RemoveSelectedJob is still waiting for its
    // answer.
    RequesterAnswers answers({0}, [&](size_t) { saved = Save("window-question.png"); });
    RemoveSelectedJob();
    EXPECT_TRUE(saved);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Do you really want to remove 'Invoice'?"});
}

TEST_F(Pictures, TheInputWindow) {
    char text[26] = "Invoice";
    std::atomic<bool> saved{false}, done{false};
    Start("user", [&] {
        EXPECT_TRUE(Eventually([] { return WindowTitled("Rename ...") != nullptr; }));
        host::WaitInputIdle();
        saved = Save("window-input.png");
        host::InjectKeyStroke(0x45, 0);  // Esc
        done = true;
    });
    EXPECT_EQ(RequestValue("Rename ...", text, 25, FALSE, GetString(MSG_PROMPT_NAME)), 0);
    EXPECT_TRUE(Eventually([&] { return done.load(); }));
    EXPECT_TRUE(saved);
}

}  // namespace
