// The Help key: the manual shows in the viewer on the window's screen,
// which runs on its own process while the program goes on spooling and
// printing; without the library or without the manual nothing shows but
// the busy pointer, for a moment.
#include "ui/online_help.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "amigaguide/guide_viewer.h"
#include "capture/capture.h"
#include "platform/host.h"
#include "program/program.h"
#include "support/eventually.h"
#include "support/requester_answers.h"
#include "support/spool_client.h"
#include "support/window_fixture.h"
#include "ui/manual.h"

namespace {

constexpr UWORD kHelp = 0x5F, kDown = 0x4D, kEsc = 0x45;

// What the window showed when ShowHelp came to open amigaguide.library.
std::atomic<bool> busyAtOpen{false}, blockedAtOpen{false};
Library* (*savedOpenLibrary)(ExecIFace*, CONST_STRPTR, ULONG) = nullptr;

Library* WatchingOpenLibrary(ExecIFace* self, CONST_STRPTR name, ULONG version) {
    // Only the main task opens this library: other tasks never read its window.
    if (std::strcmp(name, "amigaguide.library") == 0 && mainWindow) {
        busyAtOpen = host::BusyPointerShown(mainWindow);
        blockedAtOpen = mainWindow->FirstRequest != nullptr;
    }
    return savedOpenLibrary(self, name, version);
}

class OnlineHelp : public WindowTest {
protected:
    void SetUp() override {
        hostConf_ = "[parallel.device]\nunit0 = file:Output/par0\n[assigns]\nPROGDIR = Prog\n";
        std::filesystem::create_directories(root_ + "/Prog");
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        busyAtOpen = blockedAtOpen = false;
        savedOpenLibrary = reinterpret_cast<decltype(savedOpenLibrary)>(
            IExec->SetMethod(reinterpret_cast<Interface*>(IExec), offsetof(ExecIFace, OpenLibraryMethod),
                             reinterpret_cast<APTR>(WatchingOpenLibrary)));
    }
    void TearDown() override {
        if (savedOpenLibrary) {
            IExec->SetMethod(reinterpret_cast<Interface*>(IExec), offsetof(ExecIFace, OpenLibraryMethod),
                             reinterpret_cast<APTR>(savedOpenLibrary));
        }
        savedOpenLibrary = nullptr;
        SetLibraryAbsent("amigaguide.library", FALSE);
        WindowTest::TearDown();
    }

    // The window takes its keys and clicks again: nothing blocks it, the
    // pointer is the normal one, and a key moves the selection.
    void ExpectUsable() {
        EXPECT_EQ(mainWindow->FirstRequest, nullptr);
        EXPECT_FALSE(host::BusyPointerShown(mainWindow));
        LONG before = selectedIndex;
        Stroke(kDown);
        EXPECT_EQ(selectedIndex, before + 1);
    }
};

struct MissingCase {
    const char* name;
    bool libraryAbsent;
};

class HelpThatCannotShow : public OnlineHelp, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(HelpThatCannotShow, ShowsTheBusyPointerForAMomentAndNothingElse) {
    Queue("sw000a", false);
    SetLibraryAbsent("amigaguide.library", GetParam().libraryAbsent ? TRUE : FALSE);
    // Without the library the manual is there, so that only the library is missing.
    if (GetParam().libraryAbsent) InstallManual();
    Open();
    RequesterAnswers answers({0});
    Stroke(kHelp);
    EXPECT_TRUE(busyAtOpen);
    EXPECT_TRUE(blockedAtOpen);
    EXPECT_TRUE(answers.Texts().empty());  // a requester would have waited for its answer
    EXPECT_TRUE(guide::ListGuideViewers().empty());
    ExpectUsable();
}

INSTANTIATE_TEST_SUITE_P(Table, HelpThatCannotShow,
                         ::testing::Values(MissingCase{"WithoutTheManual", false},
                                           MissingCase{"WithoutAmigaGuideLibrary", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the manual shows, the main loop goes on: a program prints
// meanwhile, and its job comes into the list while the viewer is still
// open. Then the user closes the manual and the window takes its keys.
TEST_F(OnlineHelp, TheJobsGoOnWhileTheManualShows) {
    InstallManual();
    nextJobMarker->active = 0;  // the job stays in the list to be seen
    Open();
    Screen* shownOn = nullptr;
    std::string node;
    std::atomic<bool> printed{false}, listed{false};
    Press(kHelp);  // returns at once
    Task* reader = Start("reader", [&] {
        std::vector<guide::ViewerInfo> viewers;
        if (!Eventually([&] { return !(viewers = guide::ListGuideViewers()).empty(); })) return;
        while (!guide::GuideViewerIdle(viewers.front().id)) ClockDelay(1000);
        shownOn = viewers.front().window->WScreen;
        node = viewers.front().node;
        if (IOStdReq* job = spool_client::Open(0)) {
            printed = spool_client::Write(job, "a page\f") == 0;
            spool_client::Close(job);
        }
        Eventually([&] { return listed.load(); });
        host::InjectKey(kEsc, 0, false);  // the press closes the viewer
    });
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(Eventually([&] {
        ServeMainLoopRound(IExec->SetSignal(0, MainLoopSignals()));
        return Names().size() == 2;
    }));
    EXPECT_FALSE(guide::ListGuideViewers().empty());  // still shown
    listed = true;
    EXPECT_TRUE(Eventually([&] {
        ServeMainLoopRound(IExec->SetSignal(0, MainLoopSignals()));
        return helpSignal == 0;
    }));
    // The keys' releases come to the window, active again.
    Release(kEsc);
    Release(kHelp);
    while (IExec->FindTask("reader")) ClockDelay(1000);
    ASSERT_TRUE(printed);
    EXPECT_EQ(shownOn, windowScreen);
    EXPECT_EQ(node, "main");
    EXPECT_TRUE(guide::ListGuideViewers().empty());
    EXPECT_EQ(Names().front().substr(5), "reader");
    APTR labels = nullptr;
    IGadTools->GT_GetGadgetAttrs(jobListView, mainWindow, nullptr, GTLV_Labels, &labels, TAG_DONE);
    EXPECT_EQ(labels, &JobList);
    ExpectUsable();
}

// The program's end closes a manual still shown.
TEST_F(OnlineHelp, CloseHelpClosesAManualStillShown) {
    InstallManual();
    Open();
    Press(kHelp);
    ASSERT_TRUE(Eventually([&] { return !guide::ListGuideViewers().empty(); }));
    CloseHelp();
    EXPECT_EQ(helpSignal, 0u);
    EXPECT_TRUE(guide::ListGuideViewers().empty());
}

}  // namespace
