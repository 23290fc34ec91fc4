// The pattern calls: ParsePattern(NoCase), MatchPattern(NoCase), and the
// directory walk of MatchFirst, MatchNext and MatchEnd.
//
// A parsed pattern is a marker byte (which says whether it was parsed for
// case-insensitive matching) followed by the pattern text, upper case for
// NoCase. Note: the platform stores a token code; the stand-in compiles the
// text again at each match, which costs little for names this short.
// MatchFirst honours wildcards in every part of the path: it reads each
// drawer a wild part matches and goes on with the next part inside it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_calls.h"
#include "dos/dos_internal.h"
#include "dos/pattern.h"

// The walk of one MatchFirst: the pattern's parts after its literal drawer,
// and a stack of the drawers being read, one for each part reached.
struct AChain {
    struct Part {
        std::string text;
        dos::Pattern pattern;  // compiled upper case: names compare without case
        bool wild = false;
    };
    struct Level {
        std::string drawer;    // as the pattern spells it, ending in '/' or ':' (or empty)
        size_t part = 0;       // the part this level matches entries against
        BPTR lock = ZERO;      // on the drawer, for a wild part
        FileInfoBlock info;    // ExNext's place in the drawer
        bool visited = false;  // a literal part is looked up once
    };
    std::vector<std::unique_ptr<Part>> parts;
    std::vector<Level> levels;
    bool drawersOnly = false;  // the pattern ended in '/'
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
LONG FillBuffer(AnchorPath* anchor, const std::string& drawer, const std::string& name) {
    if (anchor->ap_Strlen <= 0) return 0;
    std::vector<char> buffer(drawer.begin(), drawer.end());
    buffer.resize(drawer.size() + name.size() + 2, '\0');
    calls::AddPart(nullptr, buffer.data(), name.c_str(), static_cast<ULONG>(buffer.size()));
    if (strlen(buffer.data()) + 1 > static_cast<size_t>(anchor->ap_Strlen)) return ERROR_LINE_TOO_LONG;
    memcpy(anchor->ap_Buf, buffer.data(), strlen(buffer.data()) + 1);
    return 0;
}

// "T:spool#?/sw#?" as its device ("T:") and its parts ("spool#?", "sw#?").
// A host path's leading '/' gives an empty first part.
std::vector<std::string> SplitPattern(const std::string& text, std::string& device) {
    size_t colon = text.find(':');
    size_t start = colon != std::string::npos && colon < text.find('/') ? colon + 1 : 0;
    device = text.substr(0, start);
    std::vector<std::string> parts;
    for (;;) {
        size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

// Starts reading `drawer` for the entries that match part `part`; 0 or the
// error that keeps it from being read.
LONG Enter(DOSIFace* self, AChain* walk, const std::string& drawer, size_t part) {
    AChain::Level level;
    level.drawer = drawer;
    level.part = part;
    if (walk->parts[part]->wild) {
        // "dir/" names the drawer "dir"; a trailing ':' stays.
        std::string path = drawer.size() > 1 && drawer.back() == '/' ? drawer.substr(0, drawer.size() - 1) : drawer;
        level.lock = calls::Lock(self, path.c_str(), SHARED_LOCK);
        if (!level.lock) return calls::IoErr(self);
        if (!calls::Examine(self, level.lock, &level.info) || level.info.fib_DirEntryType <= 0) {
            LONG error = level.info.fib_DirEntryType <= 0 ? ERROR_OBJECT_WRONG_TYPE : calls::IoErr(self);
            calls::UnLock(self, level.lock);
            SetIoErrCode(error);
            return error;
        }
    }
    walk->levels.push_back(std::move(level));
    return 0;
}

// Moves the level to its next entry that matches its part; false when the
// drawer has no more. A literal part is looked up by name, once.
bool NextEntry(DOSIFace* self, AChain::Level& level, const AChain::Part& part) {
    if (!part.wild) {
        if (level.visited) return false;
        level.visited = true;
        BPTR lock = calls::Lock(self, (level.drawer + part.text).c_str(), SHARED_LOCK);
        if (!lock) return false;
        LONG ok = calls::Examine(self, lock, &level.info);
        calls::UnLock(self, lock);
        return ok;
    }
    while (calls::ExNext(self, level.lock, &level.info)) {
        if (part.pattern.Matches(UpperText(level.info.fib_FileName))) return true;
    }
    return false;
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

LONG MatchPattern(DOSIFace*, CONST_STRPTR pattern, CONST_STRPTR string) {
    return Match(pattern, string, false);
}

LONG MatchPatternNoCase(DOSIFace*, CONST_STRPTR pattern, CONST_STRPTR string) {
    return Match(pattern, string, true);
}

LONG MatchFirst(DOSIFace* self, CONST_STRPTR pattern, AnchorPath* anchor) {
    if (!pattern || !anchor) return ERROR_REQUIRED_ARG_MISSING;
    if (!AllocationAllowed()) return ERROR_NO_FREE_STORE;
    auto* walk = new AChain;
    anchor->ap_Base = anchor->ap_Last = walk;
    anchor->ap_FoundBreak = 0;
    std::string device;
    std::vector<std::string> texts = SplitPattern(pattern, device);
    // "spool#?/" names the drawers themselves.
    if (texts.size() > 1 && texts.back().empty()) {
        texts.pop_back();
        walk->drawersOnly = true;
    }
    size_t firstWild = texts.size();
    for (const std::string& text : texts) {
        auto part = std::make_unique<AChain::Part>();
        part->text = text;
        if (!part->pattern.Compile(UpperText(text))) {
            SetIoErrCode(ERROR_BAD_TEMPLATE);
            return ERROR_BAD_TEMPLATE;
        }
        part->wild = part->pattern.IsWild();
        if (part->wild && firstWild == texts.size()) firstWild = walk->parts.size();
        walk->parts.push_back(std::move(part));
    }
    bool wild = firstWild < texts.size();
    anchor->ap_Flags = static_cast<BYTE>(wild ? (anchor->ap_Flags | APF_ITSWILD) : (anchor->ap_Flags & ~APF_ITSWILD));
    if (!wild) {
        // Without wildcards the name itself is looked up.
        walk->done = true;
        const char* namePart = FilePart(self, pattern);
        std::string name = namePart;
        BPTR lock = Lock(self, pattern, SHARED_LOCK);
        if (!lock) return IoErr(self);
        LONG ok = Examine(self, lock, &anchor->ap_Info);
        UnLock(self, lock);
        if (!ok) return IoErr(self);
        snprintf(anchor->ap_Info.fib_FileName, sizeof anchor->ap_Info.fib_FileName, "%s", name.c_str());
        return FillBuffer(anchor, std::string(pattern, static_cast<size_t>(namePart - pattern)), name);
    }
    // The literal parts before the first wildcard name the drawer to start in.
    std::string drawer = device;
    for (size_t i = 0; i < firstWild; ++i) drawer += texts[i] + "/";
    if (LONG error = Enter(self, walk, drawer, firstWild)) return error;
    return MatchNext(self, anchor);
}

LONG MatchNext(DOSIFace* self, AnchorPath* anchor) {
    if (!anchor || !anchor->ap_Base) return ERROR_NO_MORE_ENTRIES;
    AChain* walk = anchor->ap_Base;
    while (!walk->done && !walk->levels.empty()) {
        if (BreakRequested(anchor)) {
            SetIoErrCode(ERROR_BREAK);
            return ERROR_BREAK;
        }
        AChain::Level& level = walk->levels.back();
        if (!NextEntry(self, level, *walk->parts[level.part])) {
            UnLock(self, level.lock);
            walk->levels.pop_back();
            continue;
        }
        if (level.part + 1 == walk->parts.size()) {
            if (walk->drawersOnly && level.info.fib_DirEntryType <= 0) continue;
            anchor->ap_Info = level.info;
            return FillBuffer(anchor, level.drawer, level.info.fib_FileName);
        }
        // A drawer that cannot be read holds no matches.
        if (level.info.fib_DirEntryType > 0) {
            Enter(self, walk, level.drawer + level.info.fib_FileName + "/", level.part + 1);
        }
    }
    walk->done = true;
    SetIoErrCode(ERROR_NO_MORE_ENTRIES);
    return ERROR_NO_MORE_ENTRIES;
}

void MatchEnd(DOSIFace* self, AnchorPath* anchor) {
    if (!anchor || !anchor->ap_Base) return;
    for (AChain::Level& level : anchor->ap_Base->levels) UnLock(self, level.lock);
    delete anchor->ap_Base;
    anchor->ap_Base = anchor->ap_Last = nullptr;
}

}  // namespace dos::calls
