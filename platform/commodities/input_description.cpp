// The input description parser. A text is read word by word into a
// Description (what each kind of word said), which is checked as a whole
// and then written as an IX: the event's class, the code bits that must
// equal, and the qualifier bits that must equal, with the pairs (shift,
// alt) of which either key will do.
#include "commodities/input_description.h"

#include <string>

#include "keymap/type_text.h"
#include "utility/latin1_case.h"

namespace cx {

namespace {

constexpr UWORD kShifts = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
constexpr UWORD kAlts = IEQUALIFIER_LALT | IEQUALIFIER_RALT;
// Qualifiers an event must not have unless the description names them:
// a hot key with ctrl is another key than the same without.
constexpr UWORD kAlwaysCompared = kShifts | IEQUALIFIER_CONTROL | kAlts | IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;

struct QualifierWord {
    const char* word;
    UWORD qualifier;  // one key's qualifier, or 0 for a pair
    UWORD synonym;    // the pair's IXSYM_ bit
};
constexpr QualifierWord qualifierWords[] = {
    {"shift", 0, IXSYM_SHIFT},
    {"lshift", IEQUALIFIER_LSHIFT, 0},
    {"rshift", IEQUALIFIER_RSHIFT, 0},
    {"caps", IEQUALIFIER_CAPSLOCK, 0},
    {"capslock", IEQUALIFIER_CAPSLOCK, 0},
    {"control", IEQUALIFIER_CONTROL, 0},
    {"ctrl", IEQUALIFIER_CONTROL, 0},
    {"alt", 0, IXSYM_ALT},
    {"lalt", IEQUALIFIER_LALT, 0},
    {"ralt", IEQUALIFIER_RALT, 0},
    {"lcommand", IEQUALIFIER_LCOMMAND, 0},
    {"rcommand", IEQUALIFIER_RCOMMAND, 0},
    {"numericpad", IEQUALIFIER_NUMERICPAD, 0},
    {"repeat", IEQUALIFIER_REPEAT, 0},
    {"relativemouse", IEQUALIFIER_RELATIVEMOUSE, 0},
    {"leftbutton", IEQUALIFIER_LEFTBUTTON, 0},
    {"midbutton", IEQUALIFIER_MIDBUTTON, 0},
    {"rbutton", IEQUALIFIER_RBUTTON, 0},
};

struct KeyWord {
    const char* word;
    UWORD code;
};
constexpr KeyWord keyWords[] = {
    {"esc", 0x45}, {"f1", 0x50},        {"f2", 0x51},    {"f3", 0x52},     {"f4", 0x53},    {"f5", 0x54},
    {"f6", 0x55},  {"f7", 0x56},        {"f8", 0x57},    {"f9", 0x58},     {"f10", 0x59},   {"help", 0x5F},
    {"del", 0x46}, {"backspace", 0x41}, {"tab", 0x42},   {"return", 0x44}, {"enter", 0x44}, {"space", 0x40},
    {"up", 0x4C},  {"down", 0x4D},      {"right", 0x4E}, {"left", 0x4F},
};

enum class Stroke { Default, Up, Both };

struct Description {
    UBYTE eventClass = IECLASS_NULL;  // none named yet
    LONG key = -1;
    UWORD qualifiers = 0;  // named one key at a time
    UWORD synonyms = 0;    // pairs named
    Stroke stroke = Stroke::Default;
    bool anyWord = false;
};

bool Is(const std::string& word, const char* name) {
    return utility::Stricmp(word.c_str(), name) == 0;
}

bool TakeKey(Description& d, LONG code) {
    if (d.key >= 0) return false;
    d.key = code;
    return true;
}

bool TakeWord(Description& d, const std::string& word) {
    d.anyWord = true;
    for (const char* name : {"rawkey", "rawmouse"}) {
        if (!Is(word, name)) continue;
        if (d.eventClass != IECLASS_NULL) return false;
        d.eventClass = Is(word, "rawkey") ? IECLASS_RAWKEY : IECLASS_RAWMOUSE;
        return true;
    }
    if (Is(word, "upstroke") || Is(word, "-upstroke")) {
        if (d.stroke != Stroke::Default) return false;
        d.stroke = word[0] == '-' ? Stroke::Both : Stroke::Up;
        return true;
    }
    for (const QualifierWord& q : qualifierWords) {
        if (!Is(word, q.word)) continue;
        d.qualifiers |= q.qualifier;
        d.synonyms |= q.synonym;
        return true;
    }
    for (const KeyWord& k : keyWords) {
        if (Is(word, k.word)) return TakeKey(d, k.code);
    }
    UWORD code = 0, qualifier = 0;
    if (word.size() == 1 && keymap::KeyForChar(static_cast<char>(utility::ToLower(word[0])), &code, &qualifier))
        return TakeKey(d, code);
    return false;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Either key of a pair will do, unless the description names one of them.
void TakePair(const Description& d, UWORD synonym, UWORD pair, IX* ix) {
    if (!(d.synonyms & synonym) || (d.qualifiers & pair)) return;
    ix->ix_Qualifier |= pair;
    ix->ix_QualSame |= synonym;
}

}  // namespace

bool ParseDescription(CONST_STRPTR text, IX* ix) {
    if (text == nullptr) return false;
    Description d;
    for (const char* p = text; *p != 0;) {
        if (IsBlank(*p)) {
            ++p;
            continue;
        }
        const char* start = p;
        while (*p != 0 && !IsBlank(*p)) ++p;
        if (!TakeWord(d, std::string(start, p))) return false;
    }
    if (!d.anyWord) return false;
    if (d.eventClass == IECLASS_NULL) d.eventClass = IECLASS_RAWKEY;
    IX out{};
    out.ix_Version = IX_VERSION;
    out.ix_Class = d.eventClass;
    if (d.eventClass == IECLASS_RAWKEY) {
        UWORD strokeBit = d.stroke == Stroke::Both ? 0 : IECODE_UP_PREFIX;
        out.ix_Code = static_cast<UWORD>((d.key >= 0 ? d.key : 0) | (d.stroke == Stroke::Up ? IECODE_UP_PREFIX : 0));
        out.ix_CodeMask = static_cast<UWORD>(strokeBit | (d.key >= 0 ? 0x7F : 0));
    } else if (d.key >= 0 || d.stroke != Stroke::Default) {
        return false;
    }
    out.ix_Qualifier = d.qualifiers;
    out.ix_QualMask = static_cast<UWORD>(kAlwaysCompared | d.qualifiers);
    TakePair(d, IXSYM_SHIFT, kShifts, &out);
    TakePair(d, IXSYM_ALT, kAlts, &out);
    *ix = out;
    return true;
}

bool MatchExpression(const InputEvent* event, const IX* ix) {
    if (event == nullptr || ix == nullptr || event->ie_Class != ix->ix_Class) return false;
    if ((event->ie_Code ^ ix->ix_Code) & ix->ix_CodeMask) return false;
    UWORD q = event->ie_Qualifier;
    if ((ix->ix_QualSame & IXSYM_SHIFT) && (q & kShifts)) q |= kShifts;
    if ((ix->ix_QualSame & IXSYM_ALT) && (q & kAlts)) q |= kAlts;
    return ((q ^ ix->ix_Qualifier) & ix->ix_QualMask) == 0;
}

}  // namespace cx
