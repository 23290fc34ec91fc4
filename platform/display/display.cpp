// Booting the display: the configuration, fonts, BOOPSI classes, the
// default public screen, the input task that serves the input chain and
// Intuition, and the backend.
//
// Design notes. The input task ("input.device") owns Intuition's reply
// port. It waits for its event signal (events were queued by a backend
// or a test), for replies, and for CTRL-C, which ends it at shutdown.
// Each queued event runs the input chain and then Intuition's handler.
#include "display/display.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

#include "display/display_backend.h"
#include "display/display_control.h"
#include "display/input_chain.h"
#include "exec/kernel.h"
#include "intuition/intuition_platform.h"
#include "machine/clock.h"
#include "machine/host_conf.h"

namespace host {

namespace {

DisplayConfig nextConfig;
DisplayConfig config;
std::unique_ptr<DisplayBackend> backend;

std::mutex queueMutex;
std::condition_variable queueIdle;
std::deque<InputEvent> queue;
bool processing = false;
Task* inputTask = nullptr;
ULONG eventSignal = 0;
bool inputReady = false;

// Note: Intuition's ticks pause once the host's input has been still for
// this long in platform time with no mouse button held, and come again
// with the next input: an idle machine then wakes no task ten times a
// second, and what ticks are for (repeats, time-outs while someone works
// the window) happens while input comes.
constexpr UQUAD kTicksAfterInputMicros = 10'000'000;
constexpr UWORD kButtonQualifiers = IEQUALIFIER_LEFTBUTTON | IEQUALIFIER_MIDBUTTON | IEQUALIFIER_RBUTTON;
UQUAD lastInputMicros = 0;  // under queueMutex
bool buttonHeld = false;    // under queueMutex

// Whether a tick is wanted now; under queueMutex.
bool UserAtInput() {
    return buttonHeld || ClockMicros() - lastInputMicros < kTicksAfterInputMicros;
}

// A display setting: the environment's SPOOLSTEWARD_<NAME> first, then
// host.conf's [display] entry, else NULL.
const char* Setting(const char* envName, const char* confKey) {
    if (const char* value = std::getenv(envName)) return value;
    return HostConfValue("display", confKey);
}

// Says that a setting's value is not `expected`; its default holds.
void Ignored(const char* envName, const char* confKey, const char* expected) {
    if (const char* value = std::getenv(envName)) {
        std::fprintf(stderr, "%s=%s: ignored, not %s\n", envName, value, expected);
    } else {
        ReportBadHostConfValue("display", confKey, expected);
    }
}

// A whole decimal number from `low` to `high`.
bool ReadNumber(const char* text, long low, long high, long* number) {
    char* end = nullptr;
    errno = 0;
    *number = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && *number >= low && *number <= high;
}

// A font setting "NAME/SIZE" into `name` and `size`, which keep their
// defaults when it is absent or unusable (said so).
void ReadFontSpec(const char* envName, const char* confKey, std::string& name, UWORD& size) {
    const char* value = Setting(envName, confKey);
    if (value == nullptr) return;
    std::string s = value;
    size_t slash = s.rfind('/');
    long n;
    if (slash == std::string::npos || slash == 0 || !ReadNumber(s.c_str() + slash + 1, 1, 200, &n)) {
        Ignored(envName, confKey, "NAME/SIZE with a size from 1 to 200");
        return;
    }
    name = s.substr(0, slash);
    size = static_cast<UWORD>(n);
}

void ReadSettings(DisplayConfig& c) {
    if (const char* b = Setting("SPOOLSTEWARD_DISPLAY", "backend")) c.backend = b;
    if (const char* s = Setting("SPOOLSTEWARD_SCREEN", "screen")) {
        int w = 0, h = 0, end = 0;
        if (std::sscanf(s, "%dx%d%n", &w, &h, &end) == 2 && s[end] == '\0' && w >= 160 && h >= 120 && w <= 8192 &&
            h <= 8192) {
            c.screenWidth = static_cast<UWORD>(w);
            c.screenHeight = static_cast<UWORD>(h);
        } else {
            Ignored("SPOOLSTEWARD_SCREEN", "screen", "WIDTHxHEIGHT from 160x120 to 8192x8192");
        }
    }
    ReadFontSpec("SPOOLSTEWARD_SCREEN_FONT", "screen_font", c.screenFont, c.screenFontSize);
    ReadFontSpec("SPOOLSTEWARD_DEFAULT_FONT", "default_font", c.defaultFont, c.defaultFontSize);
    if (const char* s = Setting("SPOOLSTEWARD_PUBSCREENS", "public_screens")) {
        std::string names = s;
        for (size_t start = 0; start <= names.size();) {
            size_t comma = names.find(',', start);
            if (comma == std::string::npos) comma = names.size();
            if (comma > start) c.publicScreens.push_back(names.substr(start, comma - start));
            start = comma + 1;
        }
    }
    if (const char* s = Setting("SPOOLSTEWARD_SCALE", "scale")) {
        long n;
        if (ReadNumber(s, 1, 8, &n)) {
            c.scale = static_cast<UWORD>(n);
        } else {
            Ignored("SPOOLSTEWARD_SCALE", "scale", "a whole number from 1 to 8");
        }
    }
    if (const char* s = Setting("SPOOLSTEWARD_REQUESTER_TIMEOUT", "requester_timeout")) {
        long n;
        if (ReadNumber(s, 0, 86400, &n)) {
            c.requesterTimeoutSeconds = static_cast<ULONG>(n);
        } else {
            Ignored("SPOOLSTEWARD_REQUESTER_TIMEOUT", "requester_timeout", "a number of seconds from 0 to 86400");
        }
    }
}

void Deliver(InputEvent* event) {
    intui::HandleEvent(event);
}

void InputTaskBody() {
    MsgPort* port = IExec->CreateMsgPort();
    BYTE sig = IExec->AllocSignal(-1);
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        intui::SetReplyPort(port);
        inputTask = kernel::CurrentTask();
        eventSignal = sig >= 0 ? 1UL << sig : 0;
        lastInputMicros = ClockMicros();  // the first ticks come as after input
        inputReady = true;
    }
    queueIdle.notify_all();
    for (;;) {
        ULONG got = IExec->Wait(eventSignal | (1UL << port->mp_SigBit) | SIGBREAKF_CTRL_C);
        intui::CollectReplies();
        for (;;) {
            InputEvent event;
            {
                std::lock_guard<std::mutex> lock(queueMutex);
                if (queue.empty()) {
                    processing = false;
                    break;
                }
                event = queue.front();
                queue.pop_front();
                processing = true;
            }
            RunInputChain(&event, Deliver);
            intui::CollectReplies();
        }
        queueIdle.notify_all();
        if (got & SIGBREAKF_CTRL_C) break;
    }
    intui::CollectReplies();
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        intui::SetReplyPort(nullptr);
        inputTask = nullptr;
        inputReady = false;
    }
    queueIdle.notify_all();
    if (sig >= 0) IExec->FreeSignal(sig);
    IExec->DeleteMsgPort(port);
}

bool DisplayThere() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d != nullptr && *d != 0) || (w != nullptr && *w != 0);
}

}  // namespace

void SetDisplayConfig(const DisplayConfig& c) {
    nextConfig = c;
}
const DisplayConfig& CurrentDisplayConfig() {
    return config;
}
const char* DisplayBackendName() {
    return backend ? backend->Name() : "headless";
}

bool ScreenSeen(const Screen* screen) {
    return backend && backend->Shows(screen);
}

namespace {

std::mutex hostWindowNameMutex;
std::string hostWindowName;     // guarded by hostWindowNameMutex
HostWindowIcon hostWindowIcon;  // guarded by hostWindowNameMutex

}  // namespace

void SetHostWindowName(const std::string& name) {
    std::lock_guard<std::mutex> guard(hostWindowNameMutex);
    hostWindowName = name;
}

std::string HostWindowName() {
    std::lock_guard<std::mutex> guard(hostWindowNameMutex);
    return hostWindowName;
}

void SetHostWindowIcon(UWORD width, UWORD height, const UBYTE* rgba) {
    std::lock_guard<std::mutex> guard(hostWindowNameMutex);
    hostWindowIcon.width = rgba != nullptr ? width : 0;
    hostWindowIcon.height = rgba != nullptr ? height : 0;
    hostWindowIcon.rgba.assign(rgba, rgba != nullptr ? rgba + static_cast<size_t>(width) * height * 4 : rgba);
    ++hostWindowIcon.generation;
    gfx::DisplayChanged();  // a backend asleep shows it at once
}

HostWindowIcon CurrentHostWindowIcon() {
    std::lock_guard<std::mutex> guard(hostWindowNameMutex);
    return hostWindowIcon;
}

ULONG HostWindowIconGeneration() {
    std::lock_guard<std::mutex> guard(hostWindowNameMutex);
    return hostWindowIcon.generation;
}

bool BootDisplay() {
    config = nextConfig;
    ReadSettings(config);
    gfx::SetSystemFonts({config.screenFont.c_str(), config.screenFontSize},
                        {config.defaultFont.c_str(), config.defaultFontSize});
    if (gfx::DefaultFont() == nullptr) return false;
    intui::BootClasses();
    for (const std::string& name : config.publicScreens) {
        if (name != "Workbench") intui::OpenPublicScreen(name.c_str(), config.screenWidth, config.screenHeight, 0);
    }
    // The default public screen opens last, so that it is in front.
    if (intui::OpenPublicScreen("Workbench", config.screenWidth, config.screenHeight, WBENCHSCREEN) == nullptr) {
        ShutdownDisplay();
        return false;
    }
    kernel::TaskStart start;
    start.name = "input.device";
    start.priority = 20;
    start.body = InputTaskBody;
    if (kernel::StartTask(start) == nullptr) {
        ShutdownDisplay();
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        queueIdle.wait(lock, [] { return inputReady; });
    }
    // Tests run on the manual clock and never want a window on the desktop.
    bool wantSdl = config.backend == "sdl" || (config.backend.empty() && DisplayThere() && !ClockIsManual());
    if (wantSdl) backend = MakeSdlBackend();
    if (!backend) backend = MakeHeadlessBackend();
    return true;
}

void ShutdownDisplay() {
    backend.reset();
    Task* task;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        task = inputTask;
        queue.clear();
    }
    if (task != nullptr) {
        IExec->Signal(task, SIGBREAKF_CTRL_C);
        std::unique_lock<std::mutex> lock(queueMutex);
        queueIdle.wait(lock, [] { return !inputReady; });
    }
    {
        gfx::DisplayLock lock(gfx::DisplayMutex());
        intui::CloseAllScreens();
    }
    intui::ShutdownClasses();
    gfx::ShutdownFonts();
}

void QueueInputEvent(const InputEvent& event) {
    InputEvent e = event;
    if (e.ie_TimeStamp.Seconds == 0 && e.ie_TimeStamp.Microseconds == 0) {
        PlatformTime now = ClockNow();
        e.ie_TimeStamp.Seconds = now.seconds;
        e.ie_TimeStamp.Microseconds = now.micros;
    }
    Task* task;
    ULONG sig;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (!inputReady) return;
        if (e.ie_Class == IECLASS_TIMER) {
            if (!UserAtInput()) return;
        } else {
            lastInputMicros = ClockMicros();
            buttonHeld = (e.ie_Qualifier & kButtonQualifiers) != 0;
        }
        queue.push_back(e);
        task = inputTask;
        sig = eventSignal;
    }
    IExec->Signal(task, sig);
}

bool TicksWanted() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return UserAtInput();
}

void WaitInputIdle() {
    std::unique_lock<std::mutex> lock(queueMutex);
    while (inputReady && !((queue.empty() && !processing) || intui::WaitingForVerify())) {
        queueIdle.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void NotifyDisplayChanged() {
    if (backend) backend->Changed();
}

}  // namespace host
