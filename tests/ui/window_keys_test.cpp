// The main window's keys: the raw key table, the buttons' letters that
// fire on release, Tab and Shift-Tab past disabled gadgets, Return on the
// cycle gadget, Esc, and the double click in the job list.
#include "support/window_fixture.h"

namespace {

constexpr UWORD kUp = 0x4C, kDown = 0x4D, kDel = 0x46, kTab = 0x42, kReturn = 0x44, kEsc = 0x45, kShift = 0x60;

using WindowKeys = WindowTest;

struct CursorCase {
    const char* name;
    UWORD code;
    LONG from;
    LONG to;
};

class CursorKeys : public WindowTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorKeys, MoveTheSelectionWithinTheList) {
    const CursorCase& c = GetParam();
    Queue("sw000a", true);
    Queue("sw001b", true);
    selectedIndex = c.from;
    Open();
    Stroke(c.code);
    EXPECT_EQ(selectedIndex, c.to);
    EXPECT_EQ(selectedJob, c.to == 0 ? nextJobMarker : c.to == 1 ? FindJob("sw000a") : FindJob("sw001b"));
}

INSTANTIATE_TEST_SUITE_P(Table, CursorKeys,
                         ::testing::Values(CursorCase{"DownMoves", kDown, 0, 1},
                                           CursorCase{"DownStopsAtTheLast", kDown, 2, 2},
                                           CursorCase{"UpMoves", kUp, 2, 1}, CursorCase{"UpStopsAtTheFirst", kUp, 0, 0},
                                           CursorCase{"WheelDownMoves", NM_WHEEL_DOWN, 1, 2},
                                           CursorCase{"WheelUpMoves", NM_WHEEL_UP, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowKeys, DelRemovesTheSelectedJobButNotTheMarker) {
    Queue("sw000a", true, 0);
    selectedIndex = 0;
    Open();
    Stroke(kDel);
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a"}));
    Stroke(kDown);
    Stroke(kDel);
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>"}));
    EXPECT_FALSE(HostExists("sw000a"));
}

TEST_F(WindowKeys, AButtonFiresWhenItsKeyIsReleased) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    Press(KeyOf('r'));
    EXPECT_EQ(heldGadget, removeButton);
    EXPECT_NE(FindJob("sw000a"), nullptr);  // not yet
    Release(KeyOf('r'));
    EXPECT_EQ(FindJob("sw000a"), nullptr);
    EXPECT_EQ(heldGadget, nullptr);
}

struct CancelCase {
    const char* name;
    UWORD code;  // what comes between the press and the release of R
    UWORD qualifier;
};

class CancelledButtons : public WindowTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledButtons, FireNothingAndLeaveNoButtonPressed) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    Press(KeyOf('r'));
    Press(GetParam().code, GetParam().qualifier);
    Release(GetParam().code, GetParam().qualifier);
    Release(KeyOf('r'));
    EXPECT_NE(FindJob("sw000a"), nullptr);
    EXPECT_EQ(heldGadget, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, CancelledButtons,
                         ::testing::Values(CancelCase{"AnotherButtonsKey", 0x21 /* s */, 0},
                                           CancelCase{"Shift", kShift, IEQUALIFIER_LSHIFT},
                                           CancelCase{"ALetterWithoutButton", 0x10 /* q */, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowKeys, ShiftRAndARepeatedRFireNothing) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    Stroke(KeyOf('r'), IEQUALIFIER_LSHIFT);
    Press(KeyOf('r'), IEQUALIFIER_REPEAT);
    Release(KeyOf('r'));
    EXPECT_NE(FindJob("sw000a"), nullptr);
}

TEST_F(WindowKeys, ADisabledButtonsKeyDoesNothing) {
    Queue("sw000a", true, 0);
    selectedIndex = 0;
    Open();
    ASSERT_TRUE(Disabled(upButton));  // the first entry cannot move up
    Stroke(KeyOf('u'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"<marker>", "sw000a"}));
    Stroke(KeyOf('d'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"sw000a", "<marker>"}));
}

struct FocusCase {
    const char* name;
    LONG from;
    UWORD qualifier;
    LONG to;
};

class FocusKeys : public WindowTest, public ::testing::WithParamInterface<FocusCase> {};

// With the marker alone selected, Stop (no print), Up and Down are
// disabled: the focus goes round the cycle gadget and Remove only.
TEST_P(FocusKeys, SkipDisabledGadgets) {
    const FocusCase& c = GetParam();
    selectedIndex = 0;
    Open();
    ASSERT_TRUE(Disabled(stopButton) && Disabled(upButton) && Disabled(downButton));
    focusIndex = c.from;
    Stroke(kTab, c.qualifier);
    EXPECT_EQ(focusIndex, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocusKeys,
    ::testing::Values(FocusCase{"TabFromTheCycleToRemove", GAD_STATE, 0, GAD_REMOVE},
                      FocusCase{"TabFromRemoveWrapsToTheCycle", GAD_REMOVE, 0, GAD_STATE},
                      FocusCase{"ShiftTabFromTheCycleWrapsToRemove", GAD_STATE, IEQUALIFIER_LSHIFT, GAD_REMOVE},
                      FocusCase{"ShiftTabFromRemoveToTheCycle", GAD_REMOVE, IEQUALIFIER_RSHIFT, GAD_STATE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowKeys, TabVisitsEveryEnabledGadgetInOrder) {
    Queue("sw000a", true, 0);
    Queue("sw001b", true, 0);
    selectedIndex = 1;  // Up and Down enabled, Stop not
    Open();
    std::vector<LONG> seen;
    for (int n = 0; n < 5; ++n) {
        Stroke(kTab);
        seen.push_back(focusIndex);
    }
    EXPECT_EQ(seen, (std::vector<LONG>{GAD_REMOVE, GAD_UP, GAD_DOWN, GAD_STATE, GAD_REMOVE}));
}

TEST_F(WindowKeys, ReturnOnTheCycleSwitchesPausedAndActive) {
    Job* job = Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    ASSERT_EQ(focusIndex, GAD_STATE);
    Stroke(kReturn);
    EXPECT_EQ(job->active, 1);
    EXPECT_EQ(CycleEntry(), 1);
    Stroke(kReturn);
    EXPECT_EQ(job->active, 0);
    EXPECT_EQ(CycleEntry(), 0);
}

TEST_F(WindowKeys, ReturnOnAFocusedButtonFiresIt) {
    Queue("sw000a", true, 0);
    selectedIndex = 1;
    Open();
    focusIndex = GAD_REMOVE;
    Stroke(kReturn);
    EXPECT_EQ(FindJob("sw000a"), nullptr);
}

TEST_F(WindowKeys, EscClosesTheWindow) {
    Open();
    Stroke(kEsc);
    EXPECT_EQ(mainWindow, nullptr);
    EXPECT_EQ(windowSignal, 0u);
}

// The release of an Esc pressed in another window, such as the manual's
// viewer that the press closed, reaches this window once it is active.
TEST_F(WindowKeys, AnEscReleasedWithoutItsPressLeavesTheWindowOpen) {
    Open();
    Release(kEsc);
    EXPECT_NE(mainWindow, nullptr);
}

TEST_F(WindowKeys, CtrlCAsksToQuitAndABusyQueueRefuses) {
    Job* job = Queue("sw000a", true, 0);
    Open();
    RequesterAnswers answers({0});
    currentJob = job;  // a print in progress refuses the quit
    Stroke(0x33, IEQUALIFIER_CONTROL);
    currentJob = nullptr;
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Print queue not empty"});
}

TEST_F(WindowKeys, ADoubleClickOnAJobSwitchesItAndASingleClickSelects) {
    Job* job = Queue("sw000a", true, 0);
    Open();
    ClickRow(1);
    EXPECT_EQ(selectedJob, job);
    EXPECT_EQ(job->active, 0);
    ClickRow(1);
    EXPECT_EQ(job->active, 1);
    EXPECT_EQ(CycleEntry(), 1);
    ClickRow(1);  // after a double click the next click starts anew
    EXPECT_EQ(job->active, 1);
}

TEST_F(WindowKeys, InAScrolledListADoubleClickSwitchesTheEntryUnderThePointer) {
    for (int n = 0; n < 30; ++n) {
        std::string name = "sw" + std::to_string(100 + n) + "job";
        Queue(name.c_str(), true, 0);
    }
    selectedIndex = 30;  // the last entry: the list scrolls to show it
    Open();
    ClickRow(2);
    Job* clicked = selectedJob;
    ASSERT_NE(selectedIndex, 2);  // scrolled: the row shows a later entry
    ClickRow(2);
    EXPECT_EQ(clicked->active, 1);
    EXPECT_EQ(selectedJob, clicked);
    Job* other = NextJob(clicked);
    ClickRow(3);  // a click on another row after the double click only selects
    EXPECT_EQ(selectedJob, other);
    EXPECT_EQ(other->active, 0);
}

TEST_F(WindowKeys, ClicksFarApartInTimeAreNoDoubleClick) {
    Job* job = Queue("sw000a", true, 0);
    Open();
    ClickRow(1);
    AdvanceClock(1, 0);
    ClickRow(1);
    EXPECT_EQ(job->active, 0);
}

}  // namespace
