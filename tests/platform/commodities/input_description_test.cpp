// Input descriptions: each accepted text with events it matches and events
// it does not, and the texts that are refused, through ParseIX and MatchIX;
// a filter made from a refused text reports COERR_BADFILTER.
#include <string>
#include <vector>

#include "platform/commodities.h"
#include "support/booted_platform.h"

namespace {

// Checks the text language of input descriptions with two tables: texts that must parse, with
// events to try on the result, and texts that must be refused. ParseIX turns a text into an IX,
// and MatchIX then compares that IX with hand-built events, so no input is injected. The last test
// takes the same language through CxFilter, where a refusal appears as an object error instead of
// a return value.
class InputDescriptions : public BootedPlatform {
protected:
    void SetUp() override {
        BootedPlatform::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(OpenInterface("commodities.library", ICommodities), nullptr);
    }
    CommoditiesIFace* ICommodities = nullptr;
};

// UP is a bit of the code, the others are bits of the qualifier, so the tables combine it with the
// key: 0x45 | UP is the release of Esc.
constexpr UWORD LSHIFT = IEQUALIFIER_LSHIFT, RSHIFT = IEQUALIFIER_RSHIFT, CAPS = IEQUALIFIER_CAPSLOCK,
                CTRL = IEQUALIFIER_CONTROL, LALT = IEQUALIFIER_LALT, RALT = IEQUALIFIER_RALT,
                LCMD = IEQUALIFIER_LCOMMAND, RCMD = IEQUALIFIER_RCOMMAND, PAD = IEQUALIFIER_NUMERICPAD,
                REPEAT = IEQUALIFIER_REPEAT, UP = IECODE_UP_PREFIX;

// One event and the verdict expected for it. The class comes last with a default, so that key rows
// can omit it and only the mouse rows spell it out.
struct Event {
    UWORD code;
    UWORD qualifier;
    bool matches;
    UBYTE eventClass = IECLASS_RAWKEY;
};

// The events that must not match matter as much as those that do: they show that a description is
// neither too wide nor tied to the wrong key.
struct Accepted {
    const char* text;
    std::vector<Event> events;
};

// Raw codes: p 0x19, x 0x32, a 0x20, 1 0x01, - 0x0B, = 0x0C, Esc 0x45, Help 0x5F, F1 0x50.
const Accepted accepted[] = {
    {"shift alt p",
     {{0x19, LSHIFT | LALT, true},
      {0x19, RSHIFT | RALT, true},
      {0x19, LSHIFT | RSHIFT | LALT, true},
      {0x19, LSHIFT | LALT | CAPS, true},  // caps lock counts only when named
      {0x19, LSHIFT | LALT | REPEAT, true},
      {0x19, 0, false},
      {0x19, LSHIFT, false},
      {0x19, RALT, false},
      {0x19, LSHIFT | LALT | CTRL, false},
      {0x19, LSHIFT | LALT | LCMD, false},
      {0x19 | UP, LSHIFT | LALT, false},
      {0x18, LSHIFT | LALT, false}}},
    {"SHIFT Alt P", {{0x19, RSHIFT | LALT, true}, {0x19, 0, false}}},
    {"  shift\talt   p  ", {{0x19, LSHIFT | LALT, true}}},
    {"ctrl alt x",
     {{0x32, CTRL | LALT, true},
      {0x32, CTRL | RALT, true},
      {0x32, CTRL, false},
      {0x32, LALT, false},
      {0x32, CTRL | LALT | LSHIFT, false}}},
    {"control lalt x", {{0x32, CTRL | LALT, true}, {0x32, CTRL | RALT, false}}},
    {"alt lalt x", {{0x32, LALT, true}, {0x32, RALT, false}}},  // the one key named wins
    {"lshift rshift a", {{0x20, LSHIFT | RSHIFT, true}, {0x20, LSHIFT, false}}},
    {"caps a", {{0x20, CAPS, true}, {0x20, 0, false}}},
    {"capslock a", {{0x20, CAPS, true}, {0x20, 0, false}}},
    {"a", {{0x20, 0, true}, {0x20, CAPS, true}, {0x20, LSHIFT, false}, {0x20 | UP, 0, false}}},
    {"P", {{0x19, 0, true}, {0x19, LSHIFT, false}}},
    {"shift 1", {{0x01, LSHIFT, true}, {0x01, 0, false}}},
    {"!", {{0x01, 0, true}, {0x01, LSHIFT, false}}},  // a character names its key, not its shift
    {"ctrl =", {{0x0C, CTRL, true}, {0x0C, 0, false}}},
    {"ctrl -", {{0x0B, CTRL, true}}},  // a lone '-' is the minus key, not a stroke
    {"f1", {{0x50, 0, true}, {0x50, LSHIFT, false}, {0x51, 0, false}, {0x50 | UP, 0, false}}},
    {"f10", {{0x59, 0, true}, {0x58, 0, false}}},
    {"lcommand help", {{0x5F, LCMD, true}, {0x5F, RCMD, false}, {0x5F, 0, false}}},
    {"rcommand help", {{0x5F, RCMD, true}, {0x5F, LCMD, false}}},
    {"esc", {{0x45, 0, true}, {0x45 | UP, 0, false}}},
    {"rawkey upstroke esc", {{0x45 | UP, 0, true}, {0x45, 0, false}}},
    {"-upstroke esc", {{0x45, 0, true}, {0x45 | UP, 0, true}, {0x45, LSHIFT, false}}},
    {"del", {{0x46, 0, true}}},
    {"backspace", {{0x41, 0, true}}},
    {"tab", {{0x42, 0, true}}},
    {"return", {{0x44, 0, true}, {0x43, 0, false}}},
    {"enter", {{0x44, 0, true}}},
    {"space", {{0x40, 0, true}}},
    {"up", {{0x4C, 0, true}}},
    {"down", {{0x4D, 0, true}}},
    {"right", {{0x4E, 0, true}}},
    {"left", {{0x4F, 0, true}}},
    {"numericpad enter", {{0x44, PAD, true}, {0x44, 0, false}}},
    {"repeat space", {{0x40, REPEAT, true}, {0x40, 0, false}}},
    {"rawkey", {{0x20, 0, true}, {0x45, 0, true}, {0x20 | UP, 0, false}, {0x20, LSHIFT, false}}},
    {"rawmouse leftbutton",
     {{SELECTDOWN, IEQUALIFIER_LEFTBUTTON, true, IECLASS_RAWMOUSE},
      {SELECTUP, IEQUALIFIER_LEFTBUTTON, true, IECLASS_RAWMOUSE},
      {SELECTDOWN, 0, false, IECLASS_RAWMOUSE},
      {SELECTDOWN, IEQUALIFIER_LEFTBUTTON, false, IECLASS_RAWKEY}}},
    {"rawmouse midbutton", {{MIDDLEDOWN, IEQUALIFIER_MIDBUTTON, true, IECLASS_RAWMOUSE}}},
    {"rawmouse rbutton", {{MENUDOWN, IEQUALIFIER_RBUTTON, true, IECLASS_RAWMOUSE}}},
    {"rawmouse relativemouse",
     {{IECODE_NOBUTTON, IEQUALIFIER_RELATIVEMOUSE, true, IECLASS_RAWMOUSE},
      {IECODE_NOBUTTON, 0, false, IECLASS_RAWMOUSE}}},
};

// Among the reasons are unknown words, joining signs in place of blanks, a second key, function
// keys outside f1 to f10, two classes, a key name under rawmouse, and a repeated upstroke. A
// leading minus is accepted before upstroke in the other table, but not before shift.
const char* const refused[] = {
    "",
    "   ",
    "shiftx p",
    "shift+alt+p",
    "ctrl-alt-x",
    "p q",
    "esc p",
    "f0",
    "f11",
    "hotkey",
    "ctrl alt xx",
    "rawkey rawmouse a",
    "rawkey rawkey a",
    "rawmouse esc",
    "rawmouse upstroke",
    "upstroke upstroke a",
    "upstroke -upstroke a",
    "-shift p",
    "\xe9",
    "\x01",
};

TEST_F(InputDescriptions, EachTextMatchesItsKeyAndQualifiersOnly) {
    for (const Accepted& a : accepted) {
        IX ix{};
        // Fatal on purpose: after a refused text the IX holds no description, and matching against
        // it would only add misleading failures.
        ASSERT_EQ(ICommodities->ParseIX(a.text, &ix), 0) << a.text;
        for (const Event& e : a.events) {
            InputEvent event{};
            event.ie_Class = e.eventClass;
            event.ie_Code = e.code;
            event.ie_Qualifier = e.qualifier;
            // The text and both numbers in hex identify the failing row, since all rows share this
            // one line.
            EXPECT_EQ(ICommodities->MatchIX(&event, &ix), e.matches ? TRUE : FALSE)
                << a.text << ": code 0x" << std::hex << e.code << " qualifier 0x" << e.qualifier;
        }
    }
}

TEST_F(InputDescriptions, TextsOutsideTheLanguageAreRefusedAndLeaveTheExpressionAlone) {
    for (const char* text : refused) {
        IX ix{};
        // A marker to show that a refusal writes no code. In "p q" the first key is valid by
        // itself, so a parser that stored keys as it read them would leave 0x19 here.
        ix.ix_Code = 0x1234;
        EXPECT_EQ(ICommodities->ParseIX(text, &ix), -1) << '"' << text << '"';
        EXPECT_EQ(ix.ix_Code, 0x1234) << text;
    }
    IX ix{};
    EXPECT_EQ(ICommodities->ParseIX(nullptr, &ix), -1);
}

TEST_F(InputDescriptions, AFilterOfARefusedTextReportsBadFilterAndOneOfAGoodTextNothing) {
    MsgPort* port = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    // The text is a good one with a second key added, which is what makes it refused. CxFilter
    // still returns an object, so a null check alone does not reveal the bad text.
    CxObj* bad = ICommodities->CxFilter("shift alt p q");
    CxObj* good = ICommodities->CxFilter("shift alt p");
    ASSERT_NE(bad, nullptr);
    ASSERT_NE(good, nullptr);
    // As a commodity makes its hot key: the objects attach, and the error shows after.
    ICommodities->AttachCxObj(bad, ICommodities->CxSender(port, 1));
    // The bad filter accepts both objects, and neither attach clears the error it already carries.
    ICommodities->AttachCxObj(bad, ICommodities->CxTranslate(nullptr));
    EXPECT_EQ(ICommodities->CxObjError(bad), COERR_BADFILTER);
    EXPECT_EQ(ICommodities->CxObjError(good), 0);
    EXPECT_EQ(ICommodities->CxObjType(bad), ULONG{CX_FILTER});
    // Takes the attached sender and translator along, and comes before the port is deleted because
    // the sender was made with that port. This fixture has no cleanup of its own for them.
    ICommodities->DeleteCxObjAll(bad);
    ICommodities->DeleteCxObjAll(good);
    IExec->DeleteMsgPort(port);
}

}  // namespace
