// EasyRequestArgs: a modal requester window with a title, lines of text
// and a row of buttons, served in the caller's task until one is chosen.
// The buttons count 1, 2, ... from the left and the rightmost is 0.
//
// Every open requester is listed, so that the host side can show and
// answer it (display_control.h); on the headless display one that nobody
// answers within the configured time takes its default answer. One that
// nobody can see is told on the host's desktop (unseen_requester.h).
#include "intuition/easy_request.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "display/display.h"
#include "exec/kernel.h"
#include "intuition/headless_timer.h"
#include "intuition/intuition_state.h"
#include "intuition/modal_wait.h"
#include "intuition/open_dialogs.h"
#include "intuition/unseen_requester.h"
#include "keymap/default_keymap.h"
#include "utility/latin1_case.h"

namespace intui {

namespace {

// Lives on the stack of EasyRequestArgs, while the list holds only a pointer to it. It is taken
// off the list under pendingMutex before that call returns, so whoever holds the mutex may read a
// listed entry.
struct Pending {
    ULONG id;
    std::string title, text;
    std::vector<std::string> buttons;
    Task* task;
    ULONG signal;
    LONG answer;  // -1 while open
};

OpenDialogs<Pending> requesters;

// RawDoFmt also passes the terminating zero, which must not become part of the string.
void PutChar(UBYTE c, APTR data) {
    if (c != 0) static_cast<std::string*>(data)->push_back(static_cast<char>(c));
}

// The result has at least one element, even for an empty string, and empty parts are kept: "a||b"
// gives "a", "" and "b". The layout relies on this when it reads widths[0] and subtracts 1 from
// the count.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// With three buttons the indexes 0, 1 and 2 give 1, 2 and 0; a single button gives 0.
LONG ResultOf(size_t index, size_t count) {
    return index + 1 == count ? 0 : static_cast<LONG>(index + 1);
}

// The answer a key press gives, or -2 for none: Return and Enter the first
// (positive) button, Esc the last, a letter the first button whose label
// starts with it (y and n for Yes and No).
LONG ResultOfKey(UWORD code, const std::vector<std::string>& labels) {
    constexpr UWORD kEnter = 0x43, kReturn = 0x44, kEsc = 0x45;
    if (code == kReturn || code == kEnter) return ResultOf(0, labels.size());
    if (code == kEsc) return 0;
    char c = 0;
    if ((code & IECODE_UP_PREFIX) || keymap::MapDefault(code, 0, &c, 1) != 1) return -2;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].empty() && utility::ToLower(static_cast<UBYTE>(labels[i][0])) == static_cast<UBYTE>(c))
            return ResultOf(i, labels.size());
    }
    return -2;
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<std::string> labels;
    std::vector<Gadget> gadgets;
    LONG fontHeight = 0;
    LONG width = 0, height = 0;
};

// The window's size for the lines and buttons in the screen's font, and
// the buttons spread over the row below the text: the first at the left,
// the last at the right. Display lock held.
void LayOut(Layout& l, Screen* screen, const std::string& title) {
    RastPort rp;
    gfx::InitRastPort(&rp);
    gfx::SetFont(&rp, StateOf(screen)->font);
    l.fontHeight = rp.TxHeight;
    LONG textWidth = 0;
    for (const std::string& line : l.lines)
        textWidth = std::max<LONG>(textWidth, gfx::TextLength(&rp, line.c_str(), static_cast<ULONG>(line.size())));
    LONG buttonHeight = rp.TxHeight + 6, rowWidth = 0;
    std::vector<LONG> widths;
    for (const std::string& label : l.labels) {
        widths.push_back(gfx::TextLength(&rp, label.c_str(), static_cast<ULONG>(label.size())) + 16);
        rowWidth += widths.back();
    }
    rowWidth += 12 * static_cast<LONG>(widths.size() - 1);
    LONG inner = std::max(textWidth, rowWidth) + 24;
    Window probe{};
    probe.WScreen = screen;
    probe.Flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET;
    probe.Title = const_cast<char*>(title.c_str());
    probe.priv = nullptr;
    ComputeBorders(&probe);
    l.width = std::min<LONG>(inner + probe.BorderLeft + probe.BorderRight, screen->Width);
    LONG buttonTop = probe.BorderTop + 8 + static_cast<LONG>(l.lines.size()) * l.fontHeight + 8;
    l.height = std::min<LONG>(buttonTop + buttonHeight + 6 + probe.BorderBottom, screen->Height);
    l.gadgets.resize(l.labels.size());
    LONG gap = l.labels.size() > 1 ? (l.width - probe.BorderLeft - probe.BorderRight - 24 -
                                      (rowWidth - 12 * static_cast<LONG>(widths.size() - 1))) /
                                         static_cast<LONG>(l.labels.size() - 1)
                                   : 0;
    LONG x = l.labels.size() > 1 ? probe.BorderLeft + 12 : (l.width - widths[0]) / 2;
    for (size_t i = 0; i < l.gadgets.size(); ++i) {
        Gadget& g = l.gadgets[i];
        g = Gadget{};
        g.LeftEdge = static_cast<WORD>(x);
        g.TopEdge = static_cast<WORD>(buttonTop);
        g.Width = static_cast<WORD>(widths[i]);
        g.Height = static_cast<WORD>(buttonHeight);
        g.Flags = GFLG_GADGHCOMP;
        g.Activation = GACT_RELVERIFY;
        g.GadgetType = GTYP_BOOLGADGET;
        g.GadgetID = static_cast<UWORD>(i);
        g.NextGadget = i + 1 < l.gadgets.size() ? &l.gadgets[i + 1] : nullptr;
        x += widths[i] + gap;
    }
}

void DrawContents(Window* w, Layout& l) {
    const DrawInfo* dri = &StateOf(w->WScreen)->drawInfo;
    // Works on a copy, so that the window's own rastport keeps its pens and draw mode.
    RastPort rp = *w->RPort;
    rp.DrawMode = JAM1;
    rp.FgPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
    // The 8 pixels above the text, and one fontHeight for each line, must match buttonTop in
    // EasyRequestArgs, or the text runs into the buttons.
    LONG y = w->BorderTop + 8;
    for (const std::string& line : l.lines) {
        gfx::Move(&rp, w->BorderLeft + 12, y + rp.TxBaseline);
        gfx::Text(&rp, line.c_str(), static_cast<ULONG>(line.size()));
        y += l.fontHeight;
    }
    for (size_t i = 0; i < l.gadgets.size(); ++i) {
        Gadget& g = l.gadgets[i];
        RastPort b = rp;
        b.FgPen = static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]);
        // Fills one pixel inside the box on each side and leaves the edge to Bevel.
        gfx::RectFill(&b, g.LeftEdge + 1, g.TopEdge + 1, g.LeftEdge + g.Width - 2, g.TopEdge + g.Height - 2);
        Bevel(&b, dri, g.LeftEdge, g.TopEdge, g.Width, g.Height, false);
        const std::string& label = l.labels[i];
        LONG tw = gfx::TextLength(&b, label.c_str(), static_cast<ULONG>(label.size()));
        b.FgPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
        // Centres the label: a button 60 wide with a 44 pixel label starts it 8 pixels in. Text is
        // placed by its baseline, hence the added TxBaseline.
        gfx::Move(&b, g.LeftEdge + (g.Width - tw) / 2, g.TopEdge + (g.Height - b.TxHeight) / 2 + b.TxBaseline);
        gfx::Text(&b, label.c_str(), static_cast<ULONG>(label.size()));
    }
}

// The requester's window, centred on the reference window or the screen,
// with its contents drawn; NULL when it cannot open.
Window* OpenRequesterWindow(Window* ref, Screen* screen, Layout& l, const std::string& title, ULONG extraIdcmp) {
    LONG left = ref != nullptr ? ref->LeftEdge + (ref->Width - l.width) / 2 : (screen->Width - l.width) / 2;
    LONG top = ref != nullptr ? ref->TopEdge + (ref->Height - l.height) / 2 : (screen->Height - l.height) / 2;
    Window* w = OpenWindowTagList(std::vector<TagItem>{
        {WA_Left, static_cast<uintptr_t>(left)},
        {WA_Top, static_cast<uintptr_t>(top)},
        {WA_Width, static_cast<uintptr_t>(l.width)},
        {WA_Height, static_cast<uintptr_t>(l.height)},
        {WA_Title, reinterpret_cast<uintptr_t>(title.c_str())},
        {WA_CustomScreen, reinterpret_cast<uintptr_t>(screen)},
        {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH | WFLG_RMBTRAP},
        {WA_IDCMP, IDCMP_GADGETUP | IDCMP_RAWKEY | IDCMP_REFRESHWINDOW | extraIdcmp},
        {WA_Gadgets, reinterpret_cast<uintptr_t>(l.gadgets.data())},
        {TAG_DONE, 0}}.data());
    if (w == nullptr) return nullptr;
    gfx::DisplayLock lock(gfx::DisplayMutex());
    DrawContents(w, l);
    return w;
}

// One message of the requester's window: the answer it gives, or -2.
LONG Serve(Window* w, Layout& l, const IntuiMessage& msg, ULONG extraIdcmp, ULONG* idcmp) {
    if (msg.Class == IDCMP_GADGETUP) return ResultOf(static_cast<Gadget*>(msg.IAddress)->GadgetID, l.gadgets.size());
    if (msg.Class == IDCMP_RAWKEY) return ResultOfKey(msg.Code, l.labels);
    if (msg.Class == IDCMP_REFRESHWINDOW) {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        BeginRefresh(w);
        DrawContents(w, l);
        EndRefresh(w, TRUE);
    } else if (msg.Class & extraIdcmp) {
        *idcmp = msg.Class;
        return -1;
    }
    return -2;
}

// Waits for the answer: a button, Esc, one of the caller's IDCMP classes,
// the host side's answer or the headless timer's default; serves the
// task's modal signals meanwhile.
LONG AwaitAnswer(Window* w, Layout& l, Pending& entry, const HeadlessTimer& timer, ULONG extraIdcmp, ULONG* idcmp) {
    const std::string name = entry.title + ": " + l.lines[0];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(requesters.mutex);
            if (entry.answer >= 0) return entry.answer;
        }
        if (timer.Expired()) {
            LONG answer = host::CurrentDisplayConfig().requesterDefaultAnswer;
            std::string said = "display: requester \"" + entry.title + "\" got no answer; taking the default ";
            desktop::Log(desktop::Priority::Notice, said + std::to_string(answer));
            return answer;
        }
        while (auto* msg = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort))) {
            IntuiMessage copy = *msg;
            IExec->ReplyMsg(&msg->ExecMessage);
            LONG result = Serve(w, l, copy, extraIdcmp, idcmp);
            if (result != -2) return result;
        }
        ServeModalWait(IExec->Wait(entry.signal | timer.Signal() | ModalWaitSignals()), name);
    }
}

}  // namespace

LONG EasyRequestArgs(Window* ref, const EasyStruct* es, ULONG* idcmp, APTR args) {
    if (es == nullptr) return 0;
    std::string text, buttons;
    APTR rest = IExec->RawDoFmt(es->es_TextFormat != nullptr ? es->es_TextFormat : "", args, PutChar, &text);
    IExec->RawDoFmt(es->es_GadgetFormat != nullptr ? es->es_GadgetFormat : "", rest, PutChar, &buttons);
    Layout l;
    l.lines = Split(text, '\n');
    l.labels = Split(buttons, '|');
    std::string title = es->es_Title != nullptr                     ? es->es_Title
                        : (ref != nullptr && ref->Title != nullptr) ? ref->Title
                                                                    : "System Request";
    Screen* screen;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        screen = ref != nullptr ? ref->WScreen : es->es_Screen != nullptr ? es->es_Screen : DefaultScreen();
        if (screen == nullptr) return 0;
        LayOut(l, screen, title);
    }
    ULONG extraIdcmp = idcmp != nullptr ? *idcmp : 0;
    Window* w = OpenRequesterWindow(ref, screen, l, title, extraIdcmp);
    if (w == nullptr) return 0;
    Pending entry{0, title, text, l.labels, kernel::CurrentTask(), static_cast<ULONG>(1UL << w->UserPort->mp_SigBit),
                  -1};
    // Nobody sees the headless display: the host's standard error does.
    std::string announcement = "display: requester \"" + title + "\": " + text + " [" + buttons + "]";
    desktop::Priority priority = RequesterPriority(l.labels);
    HeadlessTimer timer;
    timer.Start(announcement, priority);
    TellOfUnseenRequester(screen, priority, announcement, title, text);
    // Listed only once its timer runs, so that whoever sees it listed and
    // moves the clock on reaches the default.
    requesters.Add(&entry);
    LONG result = AwaitAnswer(w, l, entry, timer, extraIdcmp, idcmp);
    requesters.Remove(&entry);
    CloseWindow(w);
    return result;
}

std::vector<RequesterInfo> ListRequesters() {
    std::lock_guard<std::mutex> lock(requesters.mutex);
    std::vector<RequesterInfo> out;
    for (Pending* p : requesters.All()) out.push_back({p->id, p->title, p->text, p->buttons});
    return out;
}

bool AnswerRequester(ULONG id, LONG answer) {
    std::lock_guard<std::mutex> lock(requesters.mutex);
    Pending* p = requesters.Find(id);
    if (p == nullptr || p->answer >= 0) return false;
    LONG count = static_cast<LONG>(p->buttons.size());
    if (answer < 0 || answer > count) return false;
    p->answer = answer == count ? 0 : answer;  // the count names the rightmost, as 0 does
    IExec->Signal(p->task, p->signal);
    return true;
}

}  // namespace intui
