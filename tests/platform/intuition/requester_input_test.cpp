// Requesters and input: EasyRequestArgs' numbering and its headless
// default, Request blocking a window's input, raw keys with qualifiers,
// repeat and release, double clicks on the manual clock, the busy pointer
// and the input handler chain.
#include <atomic>
#include <thread>

#include "display/input_chain.h"
#include "intuition/easy_request.h"
#include "support/display_fixture.h"
#include "support/eventually.h"

namespace {

// Drives requesters and window input the way a user or the host would, and checks what comes back
// to the program. EasyRequestArgs holds its caller until the requester is settled, so each test
// that calls it first starts a host thread, which waits for the requester in ListRequesters and
// then settles it by an answer, a click, a key or the clock. That thread is joined before the test
// reads what it wrote. The tests on Input instead inject events into one open window and compare
// the messages that Drain takes from its port.
class Requesters : public DisplayTest {
protected:
    // Answers the first requester that opens with `answer`, from a host thread.
    std::thread AnswerSoon(LONG answer, std::vector<intui::RequesterInfo>* seen) {
        // The thread polls up to 2000 times with a sleep of 1 ms between looks, then gives up
        // without answering. It keeps only the pointer `seen`, so the caller's vector has to live
        // until the thread is joined.
        return std::thread([answer, seen] {
            for (int i = 0; i < 2000; ++i) {
                auto open = intui::ListRequesters();
                if (!open.empty()) {
                    *seen = open;
                    // The list is copied to `seen` before this answer, because the answer lets
                    // EasyRequestArgs return and the requester then leaves the list.
                    intui::AnswerRequester(open[0].id, answer);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
};

TEST_F(Requesters, ButtonsCountFromTheLeftAndTheRightmostIsZero) {
    // These are the results of the three buttons read from left to right: Yes is 1, Maybe is 2,
    // and No, being the rightmost, is 0.
    for (LONG answer : {1, 2, 0}) {
        std::vector<intui::RequesterInfo> seen;
        std::thread answerer = AnswerSoon(answer, &seen);
        EasyStruct es{sizeof(EasyStruct), 0,       "Spoolsteward", "Remove '%s'?\nReally %ld?",
                      "Yes|Maybe|No",     nullptr, nullptr};
        // The arguments follow the order of the format: the string's address for %s, cast to the
        // integer slot type, then the number for %ld.
        RawDoFmtArg args[] = {reinterpret_cast<RawDoFmtArg>("job"), 7};
        LONG result = IIntuition->EasyRequestArgs(nullptr, &es, nullptr, args);
        // Joining comes first because the other thread writes `seen`; a std::thread destroyed
        // while still joinable would also end the whole program.
        answerer.join();
        EXPECT_EQ(result, answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, "Spoolsteward");
        EXPECT_EQ(seen[0].text, "Remove 'job'?\nReally 7?");
        EXPECT_EQ(seen[0].buttons, (std::vector<std::string>{"Yes", "Maybe", "No"}));
    }
    EXPECT_TRUE(intui::ListRequesters().empty());
}

// The host side names a button by its place, 1 up to the count from the
// left, or 0 for the rightmost; the requester returns that button's result.
TEST_F(Requesters, AnswersCountFromOneToTheCountAndZeroIsTheRightmost) {
    // `taken` is what AnswerRequester should return. With three buttons both 3 and 0 name No, so
    // both give 0, while 4 and -1 name no button and are refused. With the single Ok, 1 and 0 are
    // the same button, whose result is 0 as the rightmost.
    struct Case {
        const char* buttons;
        LONG answer;
        bool taken;
        LONG result;  // when taken
    } cases[] = {
        {"Ok", 1, true, 0},
        {"Ok", 0, true, 0},
        {"Ok", 2, false, 0},
        {"Yes|No", 1, true, 1},
        {"Yes|No", 2, true, 0},
        {"Yes|No", 0, true, 0},
        {"Yes|No", 3, false, 0},
        {"Yes|Maybe|No", 1, true, 1},
        {"Yes|Maybe|No", 2, true, 2},
        {"Yes|Maybe|No", 3, true, 0},
        {"Yes|Maybe|No", 0, true, 0},
        {"Yes|Maybe|No", 4, false, 0},
        {"Yes|Maybe|No", -1, false, 0},
    };
    for (const Case& c : cases) {
        bool taken = false;
        // Captures `taken` and the case by reference, which holds because the join below comes
        // before either goes out of scope.
        std::thread answerer([&] {
            for (int i = 0; i < 2000; ++i) {
                auto open = intui::ListRequesters();
                if (open.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                taken = intui::AnswerRequester(open[0].id, c.answer);
                // Without this second answer EasyRequestArgs would not return for a refused case
                // until the requester's own time ran out.
                if (!taken) intui::AnswerRequester(open[0].id, 0);  // a refused answer leaves it open
                return;
            }
        });
        EasyStruct es{sizeof(EasyStruct), 0, "T", "Which?", c.buttons, nullptr, nullptr};
        LONG result = IIntuition->EasyRequestArgs(nullptr, &es, nullptr, nullptr);
        answerer.join();
        EXPECT_EQ(taken, c.taken) << c.buttons << " " << c.answer;
        // After a refusal the result comes from the fallback answer 0 and says nothing about the
        // case, so it is left uncompared.
        if (c.taken) {
            EXPECT_EQ(result, c.result) << c.buttons << " " << c.answer;
        }
    }
}

TEST_F(Requesters, ClickingAButtonAnswers) {
    std::thread clicker([this] {
        // A window can be clicked only once it exists, so the thread waits until the requester is
        // listed before it looks for the window.
        for (int i = 0; i < 2000 && intui::ListRequesters().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The requester is centred on the screen; its left button starts
        // 12 pixels inside its left border, its row near the bottom.
        Window* w = screen->FirstWindow;
        // 14 pixels from the border is 2 pixels into the left button, and 10 pixels above the
        // bottom border falls within the button row.
        host::InjectClick(w->LeftEdge + w->BorderLeft + 14, w->TopEdge + w->Height - w->BorderBottom - 10);
    });
    EasyStruct es{sizeof(EasyStruct), 0, "T", "Text", "Left|Right", nullptr, nullptr};
    // Left is the first of two buttons and gives 1; a click that hit Right would give 0.
    EXPECT_EQ(IIntuition->EasyRequestArgs(nullptr, &es, nullptr, nullptr), 1);
    clicker.join();
}

TEST_F(Requesters, UnansweredHeadlessRequesterTakesItsDefault) {
    std::thread advancer([] {
        for (int i = 0; i < 2000 && intui::ListRequesters().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The time limit is 30 seconds on the manual clock. After 29 the requester must still be
        // listed, and the one second more settles it, so the test need not wait that long in real
        // time.
        AdvanceClock(29, 0);
        EXPECT_EQ(intui::ListRequesters().size(), 1u);  // not yet
        AdvanceClock(1, 0);
    });
    EasyStruct es{sizeof(EasyStruct), 0, "T", "Nobody here", "Yes|No", nullptr, nullptr};
    // The default is the rightmost button, No, whose result is 0.
    EXPECT_EQ(IIntuition->EasyRequestArgs(nullptr, &es, nullptr, nullptr), 0);
    advancer.join();
}

TEST_F(Requesters, AnswersOutOfRangeAreRefused) {
    // No requester is open here, so the id matches nothing and even 0, otherwise a valid answer,
    // is refused.
    EXPECT_FALSE(intui::AnswerRequester(12345, 0));
}

// Keeps one active window open for each test, with its port emptied so that a test sees just the
// messages it causes.
class Input : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        window = OpenTestWindow(20, 30, 300, 200, WFLG_DRAGBAR | WFLG_ACTIVATE | WFLG_RMBTRAP,
                                IDCMP_RAWKEY | IDCMP_MOUSEBUTTONS | IDCMP_ACTIVEWINDOW | IDCMP_REQSET | IDCMP_REQCLEAR);
        ASSERT_NE(window, nullptr);
        // Opening an activated window already sends IDCMP_ACTIVEWINDOW; left in the port, it would
        // shift the message counts and indexes below.
        Drain(window);
    }
    // GoogleTest runs this even when SetUp failed, so the window may still be null. It is closed
    // before the base class takes down the display.
    void TearDown() override {
        if (window != nullptr) IIntuition->CloseWindow(window);
        DisplayTest::TearDown();
    }
    // Its corner is at (20, 30) on the screen, so a click injected at screen (100, 100) arrives as
    // window position (80, 70).
    Window* window = nullptr;
};

TEST_F(Input, RawKeysKeepTheirCodesAndQualifiers) {
    // A name may also be a number: "0x5f" gives the same code as Help. An unknown name gives -1.
    struct Case {
        const char* name;
        UWORD code;
    } keys[] = {{"Up", 0x4C},     {"Down", 0x4D},     {"Del", 0x46},     {"Help", 0x5F},      {"Tab", 0x42},
                {"Esc", 0x45},    {"Return", 0x44},   {"r", 0x13},       {"s", 0x21},         {"d", 0x22},
                {"u", 0x16},      {"c", 0x33},        {"WheelUp", 0x7A}, {"WheelDown", 0x7B}, {"0x5f", 0x5F},
                {"PageUp", 0x48}, {"PageDown", 0x49}, {"Home", 0x70},    {"End", 0x71}};
    for (const Case& k : keys) EXPECT_EQ(host::RawKeyByName(k.name), k.code) << k.name;
    EXPECT_EQ(host::RawKeyByName("nokey"), -1);
    host::InjectKey(0x13, IEQUALIFIER_LSHIFT, false);
    host::InjectKey(0x13, IEQUALIFIER_LSHIFT | IEQUALIFIER_REPEAT, false);
    // The last argument marks a release, which the message shows as the up prefix added to the
    // code: 0x13 becomes 0x93.
    host::InjectKey(0x13, IEQUALIFIER_LSHIFT, true);
    host::InjectKey(0x33, IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND, false);
    auto msgs = Drain(window);
    ASSERT_EQ(msgs.size(), 4u);
    for (const auto& m : msgs) EXPECT_EQ(m.cls, IDCMP_RAWKEY);
    EXPECT_EQ(msgs[0].code, 0x13);
    EXPECT_EQ(msgs[0].qualifier, IEQUALIFIER_LSHIFT);
    EXPECT_EQ(msgs[1].qualifier, IEQUALIFIER_LSHIFT | IEQUALIFIER_REPEAT);
    EXPECT_EQ(msgs[2].code, 0x13 | IECODE_UP_PREFIX);
    EXPECT_EQ(msgs[3].qualifier, IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND);
}

TEST_F(Input, RequestBlocksKeysAndClicksUntilEndRequest) {
    Requester req;
    IIntuition->InitRequester(&req);
    ASSERT_TRUE(IIntuition->Request(&req, window));
    // The window counts its open requesters; this one makes it 1.
    EXPECT_EQ(window->ReqCount, 1);
    host::InjectKeyStroke(0x44, 0);
    host::InjectClick(100, 100);
    // The keystroke and the click are dropped, not held back: they do not turn up after EndRequest
    // either, where just the new key and button press follow IDCMP_REQCLEAR.
    EXPECT_EQ(Classes(Drain(window)), std::vector<ULONG>{IDCMP_REQSET});
    IIntuition->EndRequest(&req, window);
    host::InjectKey(0x44, 0, false);
    host::InjectButton(100, 100, SELECTDOWN);
    auto msgs = Drain(window);
    ASSERT_EQ(Classes(msgs), (std::vector<ULONG>{IDCMP_REQCLEAR, IDCMP_RAWKEY, IDCMP_MOUSEBUTTONS}));
    EXPECT_EQ(msgs[2].code, SELECTDOWN);
    EXPECT_EQ(msgs[2].mouseX, 80);
    EXPECT_EQ(msgs[2].mouseY, 70);
    host::InjectButton(100, 100, SELECTUP);
    Drain(window);
}

TEST_F(Input, DoubleClickFollowsTheManualClock) {
    host::InjectClick(100, 100);
    auto first = Drain(window);
    AdvanceClock(0, 400000);
    host::InjectClick(100, 100);
    auto second = Drain(window);
    AdvanceClock(0, 600000);
    host::InjectClick(100, 100);
    auto third = Drain(window);
    // Each click gives two messages, the press and the release, so index 0 is the press whose time
    // DoubleClick compares.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    ASSERT_EQ(third.size(), 2u);
    // The presses are 0.4 seconds apart here and 0.6 in the next check, one on each side of the
    // limit. The last check passes the later press first, which does not count as a double click.
    EXPECT_TRUE(IIntuition->DoubleClick(first[0].seconds, first[0].micros, second[0].seconds, second[0].micros));
    EXPECT_FALSE(IIntuition->DoubleClick(second[0].seconds, second[0].micros, third[0].seconds, third[0].micros));
    EXPECT_FALSE(IIntuition->DoubleClick(third[0].seconds, third[0].micros, first[0].seconds, first[0].micros));
}

TEST_F(Input, CurrentTimeIsLocalTimeOfThePlatformClock) {
    ULONG s1 = 0, m1 = 0, s2 = 0, m2 = 0;
    IIntuition->CurrentTime(&s1, &m1);
    AdvanceClock(90, 0);
    IIntuition->CurrentTime(&s2, &m2);
    EXPECT_EQ(s2 - s1, 90u);
    // The microseconds agree because the manual clock moves only when advanced, here by whole
    // seconds.
    EXPECT_EQ(m1, m2);
}

TEST_F(Input, BusyPointerWaitsForItsDelay) {
    EXPECT_FALSE(host::BusyPointerShown(window));
    IIntuition->SetWindowPointer(window, WA_BusyPointer, TRUE, WA_PointerDelay, TRUE, TAG_DONE);
    EXPECT_FALSE(host::BusyPointerShown(window));
    // With WA_PointerDelay the busy pointer stays hidden at first and is shown once a second has
    // passed on the clock.
    AdvanceClock(1, 0);
    EXPECT_TRUE(host::BusyPointerShown(window));
    // A call without tags brings back the normal pointer; the next call, without a delay, shows
    // the busy one at once.
    IIntuition->SetWindowPointer(window, TAG_DONE);
    EXPECT_FALSE(host::BusyPointerShown(window));
    IIntuition->SetWindowPointer(window, WA_BusyPointer, TRUE, TAG_DONE);
    EXPECT_TRUE(host::BusyPointerShown(window));
}

// Counts each call in the int behind `data` and drops Esc by returning null. The mask 0x7F removes
// the release bit, so both 0x45 and 0xC5 match.
InputEvent* SwallowEsc(InputEvent* events, APTR data) {
    ++*static_cast<int*>(data);
    return (events->ie_Class == IECLASS_RAWKEY && (events->ie_Code & 0x7F) == 0x45) ? nullptr : events;
}

TEST_F(Input, HandlersSeeEventsBeforeIntuition) {
    int seen = 0;
    host::InputHandler handler{51, SwallowEsc, &seen};
    host::AddInputHandler(&handler);
    host::InjectKeyStroke(0x45, 0);
    host::InjectKeyStroke(0x44, 0);
    auto msgs = Drain(window);
    // The handler and its counter are locals of this test, so the handler must leave the chain
    // before they go out of scope.
    host::RemoveInputHandler(&handler);
    // Two keystrokes make four events, a press and a release each. The handler sees all four, and
    // the window gets just the two of key 0x44.
    EXPECT_EQ(seen, 4);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].code, 0x44);
}

// The keyboard answers a requester: Return its first button, Esc its
// last, a letter the first button that starts with it; afterwards the
// window that was active before it is active again.
TEST_F(Input, KeysAnswerARequesterAndTheWindowBeforeItIsActiveAgain) {
    struct Case {
        const char* key;
        LONG result;
    } cases[] = {{"Return", 1}, {"Esc", 0}, {"y", 1}, {"m", 2}, {"n", 0}};
    for (const Case& c : cases) {
        // Both threads use these flags, so they are atomic.
        std::atomic<bool> returned{false}, leftOpen{false};
        // The requester is listed once its window is open and active. One
        // that the key leaves open is answered from the host side, so that
        // a key it ignores fails the case instead of hanging the test.
        std::thread typist([&] {
            while (intui::ListRequesters().empty()) {
                // If the call comes back before a requester was ever listed, this ends the thread,
                // so the join below cannot hang.
                if (returned) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            host::InjectKeyStroke(static_cast<UWORD>(host::RawKeyByName(c.key)), 0);
            if (Eventually([] { return intui::ListRequesters().empty(); })) return;
            // The flag is needed because the rescue answer gives 0, which is also the right result
            // for Esc and n; the result alone would not show that the key was ignored.
            leftOpen = true;
            for (const intui::RequesterInfo& open : intui::ListRequesters()) intui::AnswerRequester(open.id, 0);
        });
        EasyStruct es{sizeof(EasyStruct), 0, "Spoolsteward", "Really?", "Yes|Maybe|No", nullptr, nullptr};
        LONG result = IIntuition->EasyRequestArgs(window, &es, nullptr, nullptr);
        returned = true;
        typist.join();
        EXPECT_FALSE(leftOpen) << c.key << " left the requester open";
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_NE(window->Flags & WFLG_WINDOWACTIVE, 0u) << c.key;
    }
}

}  // namespace
