// The console handler task: its window, its packets, its keys.
//
// Design notes. A console lives from OpenConsole to the end of its task.
// States: opening (the task opens its libraries and, without AUTO, the
// window; OpenConsole waits for the outcome), serving (packets and IDCMP
// messages, the window open or, with AUTO, still to open), lingering (the
// handle was closed, WAIT holds the window until the user closes it), and
// ended (the task has closed the window and gone). Serve moves opening to
// serving, ACTION_END to lingering or ended, the close gadget (or Ctrl-\)
// of a lingering console to ended, StopConsoles every state to ended.
// Waiting reads are replied from Answer whenever typed lines or end of
// file arrive, oldest first.
#include "console/console_handler.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "console/console_description.h"
#include "console/console_line.h"
#include "console/console_text.h"
#include "console/console_view.h"
#include "exec/kernel.h"
#include "keymap/host_keys.h"
#include "platform/dos.h"

namespace console {

namespace {

// A window that gives neither position nor size: the screen's width and
// about a third of its height, at its top left below the title bar.
constexpr LONG kDefaultHeight = 200;
constexpr LONG kMinWidth = 80;
constexpr LONG kMinHeight = 40;

enum class Outcome { pending, opened, failed };

struct Console {
    ConsoleDescription asked;
    Task* task = nullptr;
    MsgPort* port = nullptr;
    Task* opener = nullptr;
    bool stop = false;  // StopConsoles asks; under registryMutex
    // The start's outcome, under registryMutex.
    Outcome outcome = Outcome::pending;
    LONG error = 0;

    // The task's own.
    Library* intuitionBase = nullptr;
    Library* graphicsBase = nullptr;
    IntuitionIFace* intuition = nullptr;
    GraphicsIFace* graphics = nullptr;
    Window* window = nullptr;
    ConsoleView view;
    ConsoleText text;
    LineInput input;
    std::deque<DosPacket*> reads;
    bool handleOpen = true;
    bool endOfFile = false;   // Ctrl-\: the next read ends
    bool userClosed = false;  // the close gadget: every read ends
    bool flashing = false;
};

std::mutex registryMutex;
std::condition_variable registryChanged;
std::vector<Console*> consoles;

void Reply(Console* c, DosPacket* packet, LONG result, LONG error) {
    packet->dp_Res1 = result;
    packet->dp_Res2 = error;
    MsgPort* replyPort = packet->dp_Port;
    packet->dp_Port = c->port;
    packet->dp_Link->mn_ReplyPort = replyPort;
    IExec->ReplyMsg(packet->dp_Link);
}

template <typename IFace>
bool OpenInterface(const char* name, Library** base, IFace** iface) {
    *base = IExec->OpenLibrary(name, 0);
    if (*base == nullptr) return false;
    *iface = reinterpret_cast<IFace*>(IExec->GetInterface(*base, "main", 1, nullptr));
    return *iface != nullptr;
}

template <typename IFace>
void CloseInterface(Library* base, IFace* iface) {
    if (iface != nullptr) IExec->DropInterface(reinterpret_cast<Interface*>(iface));
    if (base != nullptr) IExec->CloseLibrary(base);
}

// Opens the window; the DOS error when it does not open.
LONG OpenConsoleWindow(Console* c) {
    const ConsoleDescription& asked = c->asked;
    Screen* screen = c->intuition->LockPubScreen(asked.screen.empty() ? nullptr : asked.screen.c_str());
    if (screen == nullptr) return ERROR_OBJECT_NOT_FOUND;
    LONG left = asked.left >= 0 ? asked.left : 0;
    LONG top = asked.top >= 0 ? asked.top : screen->BarHeight + 1;
    LONG width = asked.width >= 0 ? asked.width : screen->Width - left;
    LONG height = asked.height >= 0 ? asked.height : std::min<LONG>(kDefaultHeight, screen->Height - top);
    ULONG flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET | WFLG_ACTIVATE | WFLG_NOCAREREFRESH;
    // WAIT needs a way to end it.
    if (asked.closeGadget || asked.waitForClose) flags |= WFLG_CLOSEGADGET;
    c->window = c->intuition->OpenWindowTags(
        WA_CustomScreen, screen, WA_Left, left, WA_Top, top, WA_Width, width, WA_Height, height, WA_Flags, flags,
        WA_IDCMP, IDCMP_RAWKEY | IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE, WA_Title,
        asked.title.empty() ? nullptr : asked.title.c_str(), WA_MinWidth, kMinWidth, WA_MinHeight, kMinHeight,
        WA_MaxWidth, -1, WA_MaxHeight, -1, TAG_DONE);
    if (c->window != nullptr) {
        DrawInfo* dri = c->intuition->GetScreenDrawInfo(screen);
        if (dri != nullptr) {
            c->view.textPen = static_cast<UBYTE>(dri->dri_Pens[TEXTPEN]);
            c->view.backPen = static_cast<UBYTE>(dri->dri_Pens[BACKGROUNDPEN]);
            c->intuition->FreeScreenDrawInfo(screen, dri);
        }
    }
    c->intuition->UnlockPubScreen(nullptr, screen);
    if (c->window == nullptr) return ERROR_NO_FREE_STORE;
    c->view.graphics = c->graphics;
    c->view.window = c->window;
    FitText(c->view, c->text);
    DrawText(c->view, c->text);
    return 0;
}

void CloseConsoleWindow(Console* c) {
    if (c->window == nullptr) return;
    c->intuition->CloseWindow(c->window);
    c->window = nullptr;
    c->view.window = nullptr;
}

// Replies the waiting reads that can be answered now.
void Answer(Console* c) {
    while (!c->reads.empty()) {
        DosPacket* packet = c->reads.front();
        if (c->input.HasLine()) {
            LONG got = c->input.Take(reinterpret_cast<char*>(packet->dp_Arg2), static_cast<LONG>(packet->dp_Arg3));
            Reply(c, packet, got, 0);
        } else if (c->endOfFile || c->userClosed || !c->handleOpen) {
            c->endOfFile = false;
            Reply(c, packet, 0, 0);
        } else {
            return;
        }
        c->reads.pop_front();
    }
}

// An AUTO window opens when it is first needed; FALSE when it cannot.
bool EnsureWindow(Console* c) {
    return c->window != nullptr || OpenConsoleWindow(c) == 0;
}

void Show(Console* c, const char* data, size_t length) {
    c->text.Write(data, length);
    if (c->window == nullptr) return;
    if (c->flashing) {
        RedrawAll(c->view, c->text);
        c->flashing = false;
    }
    DrawText(c->view, c->text);
    if (c->text.TakeBell()) {
        FlashText(c->view);
        c->flashing = true;
    }
}

void Serve(Console* c, DosPacket* packet) {
    switch (packet->dp_Type) {
        case ACTION_WRITE:
            if (!EnsureWindow(c)) {
                Reply(c, packet, -1, ERROR_NO_FREE_STORE);
                break;
            }
            Show(c, reinterpret_cast<const char*>(packet->dp_Arg2), static_cast<size_t>(packet->dp_Arg3));
            Reply(c, packet, static_cast<LONG>(packet->dp_Arg3), 0);
            break;
        case ACTION_READ:
            if (packet->dp_Arg3 <= 0) {
                Reply(c, packet, 0, 0);
            } else if (!EnsureWindow(c)) {
                Reply(c, packet, -1, ERROR_NO_FREE_STORE);
            } else {
                c->reads.push_back(packet);
                Answer(c);
            }
            break;
        case ACTION_END:
            c->handleOpen = false;
            c->opener = nullptr;
            Answer(c);
            Reply(c, packet, DOSTRUE, 0);
            break;
        default:
            Reply(c, packet, DOSFALSE, ERROR_ACTION_NOT_KNOWN);
            break;
    }
}

void Key(Console* c, UWORD code, UWORD qualifier, APTR address) {
    char chars[8];
    LONG count = keymap::MapKey(code, qualifier, address, chars, sizeof chars);
    if (count <= 0) return;
    LineInput::Effect effect = c->input.Key(chars, count, qualifier);
    if (!effect.echo.empty()) Show(c, effect.echo.data(), effect.echo.size());
    if (effect.endOfFile) {
        c->endOfFile = true;
        if (!c->handleOpen) c->userClosed = true;  // ends a WAIT too
    }
    if (effect.breaks != 0) {
        Task* reader = c->reads.empty() ? c->opener : static_cast<Task*>(c->reads.front()->dp_Port->mp_SigTask);
        if (reader != nullptr) IExec->Signal(reader, effect.breaks);
    }
    Answer(c);
}

void HandleWindow(Console* c) {
    while (auto* m = reinterpret_cast<IntuiMessage*>(IExec->GetMsg(c->window->UserPort))) {
        ULONG cls = m->Class;
        UWORD code = m->Code;
        UWORD qualifier = m->Qualifier;
        APTR address = m->IAddress;
        IExec->ReplyMsg(&m->ExecMessage);
        if (cls == IDCMP_RAWKEY) {
            Key(c, code, qualifier, address);
        } else if (cls == IDCMP_CLOSEWINDOW) {
            c->userClosed = true;
            Answer(c);
        } else if (cls == IDCMP_NEWSIZE) {
            FitText(c->view, c->text);
            DrawText(c->view, c->text);
            c->flashing = false;
        }
    }
}

bool Finished(Console* c) {
    std::lock_guard<std::mutex> lock(registryMutex);
    if (c->stop) return true;
    return !c->handleOpen && (!c->asked.waitForClose || c->window == nullptr || c->userClosed);
}

void Run(Console* c) {
    bool ready = OpenInterface("intuition.library", &c->intuitionBase, &c->intuition) &&
                 OpenInterface("graphics.library", &c->graphicsBase, &c->graphics);
    LONG error = ready ? 0 : ERROR_NO_FREE_STORE;
    if (ready && !c->asked.autoOpen) error = OpenConsoleWindow(c);
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        c->outcome = error == 0 ? Outcome::opened : Outcome::failed;
        c->error = error;
    }
    registryChanged.notify_all();
    while (error == 0 && !Finished(c)) {
        ULONG windowSignal = c->window != nullptr ? 1UL << c->window->UserPort->mp_SigBit : 0;
        IExec->Wait((1UL << c->port->mp_SigBit) | windowSignal | SIGBREAKF_CTRL_C);
        // A flash lasts until the console next wakes.
        if (c->flashing) {
            RedrawAll(c->view, c->text);
            DrawText(c->view, c->text);
            c->flashing = false;
        }
        while (Message* m = IExec->GetMsg(c->port)) {
            if (auto* packet = reinterpret_cast<DosPacket*>(m->mn_Node.ln_Name)) Serve(c, packet);
        }
        if (c->window != nullptr) HandleWindow(c);
    }
    c->handleOpen = false;
    Answer(c);
    CloseConsoleWindow(c);
    CloseInterface(c->graphicsBase, c->graphics);
    CloseInterface(c->intuitionBase, c->intuition);
}

}  // namespace

MsgPort* OpenConsole(const char* description, LONG* error) {
    // Shared by the opener, which reads the outcome, and the task, which
    // may end before the opener wakes.
    auto c = std::make_shared<Console>();
    if (!ParseConsoleDescription(description, &c->asked)) {
        *error = ERROR_BAD_STREAM_NAME;
        return nullptr;
    }
    c->opener = kernel::CurrentTask();
    kernel::TaskStart start;
    start.name = "CON";
    start.isProcess = true;
    start.priority = 5;
    start.prepare = [c](Task* task) {
        c->task = task;
        c->port = &reinterpret_cast<Process*>(task)->pr_MsgPort;
    };
    start.body = [c] { Run(c.get()); };
    start.finish = [c](Task*) {
        {
            std::lock_guard<std::mutex> lock(registryMutex);
            std::erase(consoles, c.get());
        }
        registryChanged.notify_all();
    };
    {
        // Registered before it runs, so that its end always finds it.
        std::lock_guard<std::mutex> lock(registryMutex);
        consoles.push_back(c.get());
    }
    if (kernel::StartTask(start) == nullptr) {
        std::lock_guard<std::mutex> lock(registryMutex);
        std::erase(consoles, c.get());
        *error = ERROR_NO_FREE_STORE;
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(registryMutex);
    registryChanged.wait(lock, [&c] { return c->outcome != Outcome::pending; });
    if (c->outcome == Outcome::failed) {
        *error = c->error;
        return nullptr;  // the task ends by itself
    }
    return c->port;
}

void StopConsoles() {
    std::unique_lock<std::mutex> lock(registryMutex);
    for (Console* c : consoles) {
        c->stop = true;
        // Under the mutex: the task cannot pass its end meanwhile. One
        // that has not started yet sees `stop` before it first waits.
        if (c->task != nullptr) IExec->Signal(c->task, SIGBREAKF_CTRL_C);
    }
    registryChanged.wait(lock, [] { return consoles.empty(); });
}

}  // namespace console
