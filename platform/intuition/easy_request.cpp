// EasyRequestArgs: a modal requester window with a title, lines of text
// and a row of buttons, served in the caller's task until one is chosen.
// The buttons count 1, 2, ... from the left and the rightmost is 0.
//
// Every open requester is listed, so that the host side can show and
// answer it (display_control.h); on the headless display one that nobody
// answers within the configured time takes its default answer.
#include "intuition/easy_request.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "exec/kernel.h"
#include "host/display.h"
#include "intuition/intuition_state.h"
#include "keymap/default_keymap.h"
#include "platform/timer.h"
#include "utility/latin1_case.h"

namespace intui {

namespace {

struct Pending {
    ULONG id;
    std::string title, text;
    std::vector<std::string> buttons;
    Task* task;
    ULONG signal;
    LONG answer;  // -1 while open
};

std::mutex pendingMutex;
std::vector<Pending*> pending;
ULONG nextId = 1;

void PutChar(UBYTE c, APTR data) {
    if (c != 0) static_cast<std::string*>(data)->push_back(static_cast<char>(c));
}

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
};

void DrawContents(Window* w, Layout& l) {
    const DrawInfo* dri = &StateOf(w->WScreen)->drawInfo;
    RastPort rp = *w->RPort;
    rp.DrawMode = JAM1;
    rp.FgPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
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
        gfx::RectFill(&b, g.LeftEdge + 1, g.TopEdge + 1, g.LeftEdge + g.Width - 2, g.TopEdge + g.Height - 2);
        Bevel(&b, dri, g.LeftEdge, g.TopEdge, g.Width, g.Height, false);
        const std::string& label = l.labels[i];
        LONG tw = gfx::TextLength(&b, label.c_str(), static_cast<ULONG>(label.size()));
        b.FgPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
        gfx::Move(&b, g.LeftEdge + (g.Width - tw) / 2, g.TopEdge + (g.Height - b.TxHeight) / 2 + b.TxBaseline);
        gfx::Text(&b, label.c_str(), static_cast<ULONG>(label.size()));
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
    LONG width, height;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        screen = ref != nullptr ? ref->WScreen : es->es_Screen != nullptr ? es->es_Screen : DefaultScreen();
        if (screen == nullptr) return 0;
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
        width = std::min<LONG>(inner + probe.BorderLeft + probe.BorderRight, screen->Width);
        LONG buttonTop = probe.BorderTop + 8 + static_cast<LONG>(l.lines.size()) * l.fontHeight + 8;
        height = std::min<LONG>(buttonTop + buttonHeight + 6 + probe.BorderBottom, screen->Height);
        // Buttons spread over the row: the first at the left, the last at the right.
        l.gadgets.resize(l.labels.size());
        LONG gap = l.labels.size() > 1 ? (width - probe.BorderLeft - probe.BorderRight - 24 -
                                          (rowWidth - 12 * static_cast<LONG>(widths.size() - 1))) /
                                             static_cast<LONG>(l.labels.size() - 1)
                                       : 0;
        LONG x = l.labels.size() > 1 ? probe.BorderLeft + 12 : (width - widths[0]) / 2;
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
    LONG left = ref != nullptr ? ref->LeftEdge + (ref->Width - width) / 2 : (screen->Width - width) / 2;
    LONG top = ref != nullptr ? ref->TopEdge + (ref->Height - height) / 2 : (screen->Height - height) / 2;
    ULONG extra = idcmp != nullptr ? *idcmp : 0;
    Window* w = OpenWindowTagList(std::vector<TagItem>{
        {WA_Left, static_cast<uintptr_t>(left)},
        {WA_Top, static_cast<uintptr_t>(top)},
        {WA_Width, static_cast<uintptr_t>(width)},
        {WA_Height, static_cast<uintptr_t>(height)},
        {WA_Title, reinterpret_cast<uintptr_t>(title.c_str())},
        {WA_CustomScreen, reinterpret_cast<uintptr_t>(screen)},
        {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE | WFLG_SIMPLE_REFRESH | WFLG_RMBTRAP},
        {WA_IDCMP, IDCMP_GADGETUP | IDCMP_RAWKEY | IDCMP_REFRESHWINDOW | extra},
        {WA_Gadgets, reinterpret_cast<uintptr_t>(l.gadgets.data())},
        {TAG_DONE, 0}}.data());
    if (w == nullptr) return 0;
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        DrawContents(w, l);
    }
    Pending entry{0, title, text, l.labels, kernel::CurrentTask(), static_cast<ULONG>(1UL << w->UserPort->mp_SigBit),
                  -1};
    // The headless display has nobody to answer: a timer gives the default.
    const host::DisplayConfig& config = host::CurrentDisplayConfig();
    MsgPort* timerPort = nullptr;
    TimeRequest* timer = nullptr;
    if (std::strcmp(host::DisplayBackendName(), "headless") == 0) {
        // Nobody sees the headless display: the host's standard error does.
        std::string buttons;
        for (const std::string& label : l.labels) buttons += (buttons.empty() ? "" : "|") + label;
        std::fprintf(stderr, "display: requester \"%s\": %s [%s]\n", title.c_str(), text.c_str(), buttons.c_str());
        timerPort = IExec->CreateMsgPort();
        timer = timerPort ? reinterpret_cast<TimeRequest*>(IExec->CreateIORequest(timerPort, sizeof(TimeRequest)))
                          : nullptr;
        if (timer != nullptr && IExec->OpenDevice(TIMERNAME, UNIT_VBLANK, &timer->tr_node, 0) == 0) {
            timer->tr_node.io_Command = TR_ADDREQUEST;
            timer->tr_time = {config.requesterTimeoutSeconds, 0};
            IExec->SendIO(&timer->tr_node);
        } else if (timer != nullptr) {
            IExec->DeleteIORequest(&timer->tr_node);
            timer = nullptr;
        }
    }
    // Listed only once its timer runs, so that whoever sees it listed and
    // moves the clock on reaches the default.
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        entry.id = nextId++;
        pending.push_back(&entry);
    }
    LONG result = -2;
    while (result == -2) {
        {
            std::lock_guard<std::mutex> lock(pendingMutex);
            if (entry.answer >= 0) result = entry.answer;
        }
        if (result != -2) break;
        if (timer != nullptr && IExec->CheckIO(&timer->tr_node)) {
            IExec->WaitIO(&timer->tr_node);
            std::fprintf(stderr, "display: requester \"%s\" got no answer; taking the default %ld\n", title.c_str(),
                         static_cast<long>(config.requesterDefaultAnswer));
            result = config.requesterDefaultAnswer;
            break;
        }
        while (auto* msg = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(w->UserPort))) {
            ULONG cls = msg->Class;
            UWORD code = msg->Code;
            APTR address = msg->IAddress;
            IExec->ReplyMsg(&msg->ExecMessage);
            if (cls == IDCMP_GADGETUP) {
                result = ResultOf(static_cast<Gadget*>(address)->GadgetID, l.gadgets.size());
            } else if (cls == IDCMP_RAWKEY) {
                result = ResultOfKey(code, l.labels);
            } else if (cls == IDCMP_REFRESHWINDOW) {
                gfx::DisplayLock lock(gfx::DisplayMutex());
                BeginRefresh(w);
                DrawContents(w, l);
                EndRefresh(w, TRUE);
            } else if (cls & extra) {
                *idcmp = cls;
                result = -1;
            }
            if (result != -2) break;
        }
        if (result == -2) {
            ULONG timerSignal = timerPort != nullptr ? 1UL << timerPort->mp_SigBit : 0;
            IExec->Wait(entry.signal | timerSignal);
        }
    }
    if (timer != nullptr) {
        if (!IExec->CheckIO(&timer->tr_node)) IExec->AbortIO(&timer->tr_node);
        IExec->WaitIO(&timer->tr_node);
        IExec->CloseDevice(&timer->tr_node);
        IExec->DeleteIORequest(&timer->tr_node);
    }
    if (timerPort != nullptr) IExec->DeleteMsgPort(timerPort);
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        std::erase(pending, &entry);
    }
    CloseWindow(w);
    return result;
}

std::vector<RequesterInfo> ListRequesters() {
    std::lock_guard<std::mutex> lock(pendingMutex);
    std::vector<RequesterInfo> out;
    for (Pending* p : pending) out.push_back({p->id, p->title, p->text, p->buttons});
    return out;
}

bool AnswerRequester(ULONG id, LONG answer) {
    std::lock_guard<std::mutex> lock(pendingMutex);
    for (Pending* p : pending) {
        if (p->id != id || p->answer >= 0) continue;
        LONG count = static_cast<LONG>(p->buttons.size());
        if (answer < 0 || answer > count) return false;
        p->answer = answer == count ? 0 : answer;  // the count names the rightmost, as 0 does
        IExec->Signal(p->task, p->signal);
        return true;
    }
    return false;
}

}  // namespace intui
