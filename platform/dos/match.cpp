// The pattern calls: ParsePattern(NoCase), MatchPattern(NoCase), and the
// directory walk of MatchFirst, MatchNext and MatchEnd.
//
// A parsed pattern is a marker byte (which says whether it was parsed for
// case-insensitive matching) followed by the pattern text, upper case for
// NoCase. Note: the platform stores a token code; the stand-in compiles the
// text again at each match, which costs little for names this short.
// Wildcards are honoured in the last component of a MatchFirst pattern only.
#include <cstring>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "dos/pattern.h"

struct AChain {
    std::string drawer;                 // the pattern's drawer part, as given
    BPTR lock = ZERO;                   // on that drawer
    dos::Pattern pattern;
    bool wild = false;
    std::string literalName;            // the whole name when not wild
    bool done = false;
};

namespace dos {

namespace {

constexpr char caseMarker = '\x01';
constexpr char noCaseMarker = '\x02';

LONG Parse(CONST_STRPTR source, STRPTR destination, LONG length, bool noCase) {
    if (!source || !destination) return -1;
    std::string text = noCase ? UpperText(source) : std::string(source);
    if (text.size() + 2 > static_cast<size_t>(length > 0 ? length : 0)) {
        SetIoErrCode(ERROR_LINE_TOO_LONG);
        return -1;
    }
    Pattern pattern;
    if (!pattern.Compile(text)) {
        SetIoErrCode(ERROR_BAD_TEMPLATE);
        return -1;
    }
    destination[0] = noCase ? noCaseMarker : caseMarker;
    memcpy(destination + 1, text.c_str(), text.size() + 1);
    return pattern.IsWild() ? 1 : 0;
}

LONG Match(CONST_STRPTR parsed, CONST_STRPTR string, bool noCase) {
    if (!parsed || !string) return DOSFALSE;
    std::string text = parsed[0] == caseMarker || parsed[0] == noCaseMarker ? parsed + 1 : parsed;
    std::string subject = string;
    if (noCase) {
        text = UpperText(text);
        subject = UpperText(subject);
    }
    Pattern pattern;
    if (!pattern.Compile(text)) return DOSFALSE;
    return pattern.Matches(subject) ? DOSTRUE : DOSFALSE;
}

bool BreakRequested(AnchorPath* anchor) {
    if (!anchor->ap_BreakBits) return false;
    ULONG received = IExec->SetSignal(0, static_cast<ULONG>(anchor->ap_BreakBits));
    anchor->ap_FoundBreak = static_cast<LONG>(received & static_cast<ULONG>(anchor->ap_BreakBits));
    return anchor->ap_FoundBreak != 0;
}

// Puts the found entry's full name into ap_Buf, when there is one.
LONG FillBuffer(AnchorPath* anchor, const std::string& name) {
    if (anchor->ap_Strlen <= 0) return 0;
    std::string full = anchor->ap_Base->drawer;
    std::vector<char> buffer(full.begin(), full.end());
    buffer.resize(full.size() + name.size() + 2, '\0');
    calls::AddPart(nullptr, buffer.data(), name.c_str(), static_cast<ULONG>(buffer.size()));
    if (strlen(buffer.data()) + 1 > static_cast<size_t>(anchor->ap_Strlen)) return ERROR_LINE_TOO_LONG;
    memcpy(anchor->ap_Buf, buffer.data(), strlen(buffer.data()) + 1);
    return 0;
}

}  // namespace

}  // namespace dos

namespace dos::calls {

LONG ParsePattern(DOSIFace*, CONST_STRPTR source, STRPTR destination, LONG length) {
    return Parse(source, destination, length, false);
}

LONG ParsePatternNoCase(DOSIFace*, CONST_STRPTR source, STRPTR destination, LONG length) {
    return Parse(source, destination, length, true);
}

LONG MatchPattern(DOSIFace*, CONST_STRPTR pattern, CONST_STRPTR string) { return Match(pattern, string, false); }

LONG MatchPatternNoCase(DOSIFace*, CONST_STRPTR pattern, CONST_STRPTR string) {
    return Match(pattern, string, true);
}

LONG MatchFirst(DOSIFace* self, CONST_STRPTR pattern, AnchorPath* anchor) {
    if (!pattern || !anchor) return ERROR_REQUIRED_ARG_MISSING;
    if (!AllocationAllowed()) return ERROR_NO_FREE_STORE;
    auto* chain = new AChain;
    anchor->ap_Base = anchor->ap_Last = chain;
    anchor->ap_FoundBreak = 0;
    const char* namePart = FilePart(self, pattern);
    chain->drawer.assign(pattern, static_cast<size_t>(namePart - pattern));
    std::string name = namePart;
    if (!chain->pattern.Compile(UpperText(name))) {
        SetIoErrCode(ERROR_BAD_TEMPLATE);
        return ERROR_BAD_TEMPLATE;
    }
    chain->wild = chain->pattern.IsWild();
    anchor->ap_Flags = static_cast<BYTE>(chain->wild ? (anchor->ap_Flags | APF_ITSWILD)
                                                     : (anchor->ap_Flags & ~APF_ITSWILD));
    if (!chain->wild) {
        // Without wildcards the name itself is looked up.
        chain->done = true;
        BPTR lock = Lock(self, pattern, SHARED_LOCK);
        if (!lock) return IoErr(self);
        LONG ok = Examine(self, lock, &anchor->ap_Info);
        UnLock(self, lock);
        if (!ok) return IoErr(self);
        snprintf(anchor->ap_Info.fib_FileName, sizeof anchor->ap_Info.fib_FileName, "%s", name.c_str());
        return FillBuffer(anchor, name);
    }
    std::string drawer = chain->drawer;
    // "dir/" names the drawer "dir"; a trailing ':' stays.
    if (drawer.size() > 1 && drawer.back() == '/') drawer.pop_back();
    chain->lock = Lock(self, drawer.c_str(), SHARED_LOCK);
    if (!chain->lock) return IoErr(self);
    FileInfoBlock drawerInfo;
    if (!Examine(self, chain->lock, &drawerInfo)) return IoErr(self);
    if (drawerInfo.fib_DirEntryType <= 0) {
        SetIoErrCode(ERROR_OBJECT_WRONG_TYPE);
        return ERROR_OBJECT_WRONG_TYPE;
    }
    anchor->ap_Info = drawerInfo;
    return MatchNext(self, anchor);
}

LONG MatchNext(DOSIFace* self, AnchorPath* anchor) {
    if (!anchor || !anchor->ap_Base) return ERROR_NO_MORE_ENTRIES;
    AChain* chain = anchor->ap_Base;
    if (chain->done) {
        SetIoErrCode(ERROR_NO_MORE_ENTRIES);
        return ERROR_NO_MORE_ENTRIES;
    }
    for (;;) {
        if (BreakRequested(anchor)) {
            SetIoErrCode(ERROR_BREAK);
            return ERROR_BREAK;
        }
        if (!ExNext(self, chain->lock, &anchor->ap_Info)) {
            chain->done = true;
            return IoErr(self);
        }
        if (chain->pattern.Matches(UpperText(anchor->ap_Info.fib_FileName))) {
            return FillBuffer(anchor, anchor->ap_Info.fib_FileName);
        }
    }
}

void MatchEnd(DOSIFace* self, AnchorPath* anchor) {
    if (!anchor || !anchor->ap_Base) return;
    UnLock(self, anchor->ap_Base->lock);
    delete anchor->ap_Base;
    anchor->ap_Base = anchor->ap_Last = nullptr;
}

}  // namespace dos::calls
