// The SDL backend: one host window per screen, scaled by a whole factor,
// presenting the composed screen whenever its pixels changed; host keys,
// buttons, motion and the wheel become input events, the keys carrying
// what the host's text input typed with them (keymap/host_keys.h); the files of one
// drop onto the Workbench screen's window go to the Workbench together,
// with the pointer's position; resizing that window asks the Workbench for
// a screen of the new size; a busy pointer in the active window shows the
// host's wait cursor.
//
// Everything SDL runs on the backend's own thread, which also sends a
// timer event ten times a second (Intuition's ticks). A screen that closes
// and opens again (the Workbench's, at a new size) is found again at the
// next picture: the host window keeps showing the Workbench screen.
#include <SDL2/SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "display/display_backend.h"
#include "display/display_control.h"
#include "display/raw_keys.h"
#include "display/workbench_feed.h"
#include "intuition/intuition_platform.h"
#include "keymap/default_keymap.h"
#include "keymap/host_keys.h"
#include "utility/host_text.h"

namespace host {

namespace {

UWORD Qualifiers(bool repeat, SDL_Keymod mod = SDL_GetModState()) {
    UWORD q = 0;
    if (mod & KMOD_LSHIFT) q |= IEQUALIFIER_LSHIFT;
    if (mod & KMOD_RSHIFT) q |= IEQUALIFIER_RSHIFT;
    if (mod & KMOD_CAPS) q |= IEQUALIFIER_CAPSLOCK;
    if (mod & KMOD_CTRL) q |= IEQUALIFIER_CONTROL;
    if (mod & KMOD_LALT) q |= IEQUALIFIER_LALT;
    if (mod & KMOD_RALT) q |= IEQUALIFIER_RALT;
    if (mod & KMOD_LGUI) q |= IEQUALIFIER_LCOMMAND;
    if (mod & KMOD_RGUI) q |= IEQUALIFIER_RCOMMAND;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON_LMASK) q |= IEQUALIFIER_LEFTBUTTON;
    if (buttons & SDL_BUTTON_RMASK) q |= IEQUALIFIER_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) q |= IEQUALIFIER_MIDBUTTON;
    if (repeat) q |= IEQUALIFIER_REPEAT;
    return q;
}

class SdlBackend : public DisplayBackend {
public:
    const char* Name() const override { return "sdl"; }

    bool Start() {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock<std::mutex> lock(mutex_);
        started_.wait(lock, [this] { return state_ != 0; });
        return state_ == 1;
    }

    ~SdlBackend() override {
        stop_ = true;
        WakeLoop();  // the loop may be asleep
        if (thread_.joinable()) thread_.join();
    }

    bool Shows(const Screen* screen) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(seen_.begin(), seen_.end(), screen) != seen_.end();
    }

private:
    struct Output {
        Screen* screen = nullptr;
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        UWORD width = 0;  // the texture's, as the screen was last shown
        UWORD height = 0;
        bool workbench = false;
        std::string title;  // the host window's, as last set
    };

    // The host window's title: the program's name and the screen's title
    // (the active window's screen title), e.g. "Spoolsteward - Workbench";
    // display lock held.
    static std::string HostTitle(const std::string& name, const Screen* s) {
        std::string title = s->Title != nullptr ? s->Title : s->DefaultTitle != nullptr ? s->DefaultTitle : "";
        title.erase(0, title.find_first_not_of(' '));
        if (name.empty() || title.rfind(name, 0) == 0) return title.empty() ? name : title;
        return title.empty() ? name : name + " - " + title;
    }

    void Report(int state) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            state_ = state;
        }
        started_.notify_all();
    }

    // Note: the platform's screen modes have sizes of their own; here the
    // host window sets the Workbench screen's size, never below a size on
    // which a program's window of the usual fonts still opens.
    static constexpr LONG kMinScreenWidth = 640, kMinScreenHeight = 400;

    // One host window per screen; the default public screen's at the top
    // left, the others beside it.
    bool Open() {
        // The software renderer draws into the window's own framebuffer:
        // no GL driver (and none of its threads) comes in for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        scale_ = CurrentDisplayConfig().scale;
        gfx::DisplayLock lock(gfx::DisplayMutex());
        std::vector<Screen*> screens = intui::ScreensFrontToBack();
        std::stable_partition(screens.begin(), screens.end(), [](Screen* s) { return (s->Flags & WBENCHSCREEN) != 0; });
        int x = 0;
        for (Screen* s : screens) {
            Output out;
            out.screen = s;
            // The Workbench screen's window may be resized: a screen mode change.
            out.workbench = (s->Flags & WBENCHSCREEN) != 0;
            out.window =
                SDL_CreateWindow(s->DefaultTitle != nullptr ? s->DefaultTitle : "Screen", x, 0, s->Width * scale_,
                                 s->Height * scale_, out.workbench ? SDL_WINDOW_RESIZABLE : 0);
            if (out.window == nullptr) return false;
            if (out.workbench)
                SDL_SetWindowMinimumSize(out.window, kMinScreenWidth * scale_, kMinScreenHeight * scale_);
            outputs_.push_back(out);
            Output& o = outputs_.back();
            o.renderer = SDL_CreateRenderer(o.window, -1, SDL_RENDERER_SOFTWARE);
            if (o.renderer == nullptr) return false;
            if (!MakeTexture(o, s->Width, s->Height)) return false;
            x += s->Width * scale_;
        }
        // Typed characters come from the host's text input, in its layout.
        SDL_StartTextInput();
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        return !outputs_.empty();
    }

    void Close() {
        if (arrow_) SDL_FreeCursor(arrow_);
        if (wait_) SDL_FreeCursor(wait_);
        for (Output& o : outputs_) {
            if (o.texture) SDL_DestroyTexture(o.texture);
            if (o.renderer) SDL_DestroyRenderer(o.renderer);
            if (o.window) SDL_DestroyWindow(o.window);
        }
        outputs_.clear();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool MakeTexture(Output& o, UWORD width, UWORD height) {
        if (o.texture) SDL_DestroyTexture(o.texture);
        o.texture = SDL_CreateTexture(o.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
        o.width = width;
        o.height = height;
        return o.texture != nullptr;
    }

    // The Workbench screen, when it was closed and opened again, is shown
    // again, at its new size; display lock held.
    void FindScreens() {
        const auto& screens = intui::ScreensFrontToBack();
        for (Output& o : outputs_) {
            if (!o.workbench || std::find(screens.begin(), screens.end(), o.screen) != screens.end()) continue;
            auto found =
                std::find_if(screens.begin(), screens.end(), [](Screen* s) { return (s->Flags & WBENCHSCREEN) != 0; });
            o.screen = found != screens.end() ? *found : nullptr;
        }
    }

    // Each host window shows the host entry's icon, from the first picture
    // on and whenever it changes.
    void ShowIcon() {
        if (HostWindowIconGeneration() == iconShown_) return;
        HostWindowIcon icon = CurrentHostWindowIcon();
        iconShown_ = icon.generation;
        // SDL keeps the last icon it was given: an empty one changes nothing.
        if (icon.rgba.empty()) return;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (picture == nullptr) return;
        for (Output& o : outputs_) SDL_SetWindowIcon(o.window, picture);
        SDL_FreeSurface(picture);
    }

    void Present() {
        ShowIcon();
        if (gfx::displayGeneration.load(std::memory_order_relaxed) == shown_ && presented_) return;
        presented_ = true;
        struct Picture {
            std::vector<UBYTE> rgb;
            UWORD width = 0, height = 0;
            std::string title;
        };
        std::vector<Picture> pictures(outputs_.size());
        std::string name = HostWindowName();
        {
            gfx::DisplayLock lock(gfx::DisplayMutex());
            FindScreens();
            for (size_t i = 0; i < outputs_.size(); ++i) {
                if (outputs_[i].screen == nullptr) continue;
                pictures[i].rgb = ComposeScreenRGB(outputs_[i].screen, &pictures[i].width, &pictures[i].height);
                pictures[i].title = HostTitle(name, outputs_[i].screen);
            }
            // Taken after the composition, whose own blits into its frame
            // raise the count too; drawing that shows holds this lock, so
            // whatever came before is in the picture.
            shown_ = gfx::displayGeneration.load(std::memory_order_relaxed);
        }
        for (size_t i = 0; i < outputs_.size(); ++i) {
            Output& o = outputs_[i];
            UWORD w = pictures[i].width, h = pictures[i].height;
            if (pictures[i].rgb.empty()) continue;
            if (pictures[i].title != o.title) {
                o.title = pictures[i].title;
                SDL_SetWindowTitle(o.window, o.title.c_str());
            }
            if ((w != o.width || h != o.height) && !MakeTexture(o, w, h)) continue;
            int shownW = 0, shownH = 0;
            SDL_GetWindowSize(o.window, &shownW, &shownH);
            // The host window keeps the screen's size (times the scale).
            if (shownW / scale_ != w || shownH / scale_ != h) SDL_SetWindowSize(o.window, w * scale_, h * scale_);
            SDL_UpdateTexture(o.texture, nullptr, pictures[i].rgb.data(), w * 3);
            SDL_RenderClear(o.renderer);
            SDL_RenderCopy(o.renderer, o.texture, nullptr, nullptr);
            SDL_RenderPresent(o.renderer);
        }
    }

    // Input in a screen's host window goes to that screen: it comes to the front.
    void FrontFor(Uint32 windowId) {
        for (Output& o : outputs_) {
            if (SDL_GetWindowID(o.window) != windowId) continue;
            gfx::DisplayLock lock(gfx::DisplayMutex());
            intui::PutScreenFirst(o.screen);
            return;
        }
    }

    void UpdateCursor() {
        bool busy;
        {
            gfx::DisplayLock lock(gfx::DisplayMutex());
            Window* active = intui::ActiveWindow();
            busy = active != nullptr && intui::PointerShownBusy(active);
        }
        if (busy != busyShown_) {
            SDL_SetCursor(busy ? wait_ : arrow_);
            busyShown_ = busy;
        }
    }

    void Mouse(LONG x, LONG y, UWORD code) {
        InputEvent e{};
        e.ie_Class = IECLASS_RAWMOUSE;
        e.ie_Code = code;
        e.ie_Qualifier = Qualifiers(false);
        e.ie_X = static_cast<WORD>(x / scale_);
        e.ie_Y = static_cast<WORD>(y / scale_);
        QueueInputEvent(e);
    }

    void Key(UWORD code, UWORD qualifier) {
        InputEvent e{};
        e.ie_Class = IECLASS_RAWKEY;
        e.ie_Code = code;
        e.ie_Qualifier = qualifier;
        QueueInputEvent(e);
    }

    // Whether the key, pressed with `qualifier`, types a character: the
    // host's text input then says which one.
    static bool TypesText(UWORD code, UWORD qualifier) {
        char c = 0;
        bool command = (qualifier & (IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND)) != 0;
        return !command && keymap::MapDefault(code, 0, &c, 1) == 1 && static_cast<UBYTE>(c) >= 0x20 && c != 0x7F;
    }

    // A key press that types text waits for the host's text input, which
    // SDL sends right after it: the text rides with it. One that no text
    // follows typed nothing (a dead key, a key of a compose sequence).
    void HoldKey(UWORD code, UWORD qualifier) {
        SendHeldKey();
        held_ = InputEvent{};
        held_.ie_Class = IECLASS_RAWKEY;
        held_.ie_Code = code;
        held_.ie_Qualifier = qualifier;
        holding_ = true;
    }
    void SendHeldKey(std::string_view latin1 = {}) {
        if (!holding_) return;
        holding_ = false;
        keymap::AttachHostChars(&held_, latin1);
        QueueInputEvent(held_);
    }
    // Text of the host's input: with the key that typed it, or, when it
    // came alone (a compose sequence's end), as a press of the last key.
    void TypedText(const char* utf8) {
        std::string latin1 = utility::MachineText(utf8);
        if (holding_) {
            SendHeldKey(latin1);
            return;
        }
        HoldKey(lastKey_, lastQualifier_);
        SendHeldKey(latin1);
        Key(static_cast<UWORD>(lastKey_ | IECODE_UP_PREFIX), lastQualifier_);
    }

    void Handle(const SDL_Event& ev) {
        if (holding_ && ev.type != SDL_TEXTINPUT) SendHeldKey();
        switch (ev.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                FrontFor(ev.key.windowID);
                LONG raw = RawKeyFromScancode(ev.key.keysym.scancode);
                if (raw < 0) break;
                UWORD code = static_cast<UWORD>(raw);
                UWORD qualifier = Qualifiers(ev.key.repeat != 0, static_cast<SDL_Keymod>(ev.key.keysym.mod));
                if (ev.type == SDL_KEYDOWN && TypesText(code, qualifier)) {
                    lastKey_ = code;
                    lastQualifier_ = qualifier;
                    HoldKey(code, qualifier);
                    break;
                }
                Key(static_cast<UWORD>(code | (ev.type == SDL_KEYUP ? IECODE_UP_PREFIX : 0)), qualifier);
                break;
            }
            case SDL_TEXTINPUT:
                TypedText(ev.text.text);
                break;
            case SDL_MOUSEMOTION:
                FrontFor(ev.motion.windowID);
                Mouse(ev.motion.x, ev.motion.y, IECODE_NOBUTTON);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                FrontFor(ev.button.windowID);
                UWORD code = ev.button.button == SDL_BUTTON_LEFT    ? IECODE_LBUTTON
                             : ev.button.button == SDL_BUTTON_RIGHT ? IECODE_RBUTTON
                                                                    : IECODE_MBUTTON;
                if (ev.type == SDL_MOUSEBUTTONUP) code |= IECODE_UP_PREFIX;
                Mouse(ev.button.x, ev.button.y, code);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (ev.wheel.y == 0) break;
                UWORD code = ev.wheel.y > 0 ? NM_WHEEL_UP : NM_WHEEL_DOWN;
                Key(code, Qualifiers(false));
                Key(static_cast<UWORD>(code | IECODE_UP_PREFIX), Qualifiers(false));
                break;
            }
            case SDL_DROPBEGIN:
                dropped_.clear();
                break;
            case SDL_DROPFILE:
                if (ev.drop.file != nullptr) dropped_.emplace_back(ev.drop.file);
                SDL_free(ev.drop.file);
                break;
            case SDL_DROPCOMPLETE:
                DropComplete(ev.drop.windowID);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Resized(ev.window.windowID, ev.window.data1, ev.window.data2);
                break;
            default:
                break;
        }
    }

    Output* WorkbenchOutput(Uint32 windowId) {
        for (Output& o : outputs_) {
            if (o.workbench && SDL_GetWindowID(o.window) == windowId) return &o;
        }
        return nullptr;
    }

    // The files of one drop go to the Workbench in one call. Note: SDL
    // gives no position with a drop; the pointer's position at the end of
    // the drop, asked of the host, stands for it.
    void DropComplete(Uint32 windowId) {
        std::vector<std::string> files;
        files.swap(dropped_);
        Output* o = WorkbenchOutput(windowId);
        if (o == nullptr || files.empty()) return;
        int px = 0, py = 0, wx = 0, wy = 0;
        SDL_GetGlobalMouseState(&px, &py);
        SDL_GetWindowPosition(o->window, &wx, &wy);
        FeedHostDrop((px - wx) / scale_, (py - wy) / scale_, files);
    }

    // A new size of the Workbench screen's window, asked for once the
    // events waiting now are read (a drag sends many).
    void Resized(Uint32 windowId, int width, int height) {
        Output* o = WorkbenchOutput(windowId);
        if (o == nullptr) return;
        LONG w = std::clamp(width / scale_, kMinScreenWidth, 8192);
        LONG h = std::clamp(height / scale_, kMinScreenHeight, 8192);
        if (w == o->width && h == o->height) return;
        wantedWidth_ = w;
        wantedHeight_ = h;
    }

    // The screens whose host windows are neither hidden nor minimised,
    // for Shows.
    void NoteSeenScreens() {
        std::vector<const Screen*> seen;
        for (const Output& o : outputs_) {
            if (o.screen != nullptr && !(SDL_GetWindowFlags(o.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
                seen.push_back(o.screen);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.swap(seen);
    }

    void Run() {
#if defined(__SANITIZE_ADDRESS__)
        // SDL and the X and D-Bus libraries keep allocations for the
        // process's life; they are not ours to free.
        __lsan_disable();
#endif
        if (!Open()) {
            Close();
            Report(-1);
            return;
        }
        Report(1);
        auto nextTick = std::chrono::steady_clock::now();
        int quietFrames = 0;
        while (!stop_) {
            // A frame each 60th of a second while the picture changes; once
            // it has stood still for a while, the loop sleeps until host
            // input, a change of the picture or the next tick (while ticks
            // are wanted), so that an idle machine costs nothing.
            int wait = 16;
            bool armed = quietFrames >= kQuietFrames;
            if (armed) {
                gfx::ArmDisplayWaker(WakeLoop);
                auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(nextTick - std::chrono::steady_clock::now());
                wait = TicksWanted() ? static_cast<int>(std::clamp<long>(untilTick.count(), 1, 100)) : kIdleWaitMs;
                if (gfx::displayGeneration.load(std::memory_order_relaxed) != shown_) wait = 0;  // came before the arming
            }
            SDL_Event ev;
            bool input = SDL_WaitEventTimeout(&ev, wait);
            if (armed) gfx::DisarmDisplayWaker();
            if (input) {
                do Handle(ev);
                while (SDL_PollEvent(&ev));
            }
            bool changed = gfx::displayGeneration.load(std::memory_order_relaxed) != shown_;
            quietFrames = input || changed ? 0 : std::min(quietFrames + 1, kQuietFrames);
            if (wantedWidth_ > 0) {
                FeedScreenSize(wantedWidth_, wantedHeight_);
                wantedWidth_ = wantedHeight_ = 0;
            }
            Present();
            UpdateCursor();
            NoteSeenScreens();
            auto now = std::chrono::steady_clock::now();
            if (now >= nextTick) {
                InputEvent tick{};
                tick.ie_Class = IECLASS_TIMER;
                QueueInputEvent(tick);
                nextTick = now + std::chrono::milliseconds(100);
            }
        }
        Close();
    }

    static constexpr int kQuietFrames = 30;  // frames without change before the loop sleeps longer
    static constexpr int kIdleWaitMs = 1000;  // the longest sleep, without ticks: the window's state is looked at

    // Wakes the loop from its sleep: SDL's event queue takes pushes from
    // any thread.
    static void WakeLoop() {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable started_;
    int state_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<Output> outputs_;
    int scale_ = 1;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* wait_ = nullptr;
    bool busyShown_ = false;
    ULONG shown_ = 0;
    bool presented_ = false;
    ULONG iconShown_ = 0;               // the generation of the host window icon last set
    std::vector<std::string> dropped_;  // the files of the drop under way
    InputEvent held_{};                 // a key press waiting for its text
    bool holding_ = false;
    UWORD lastKey_ = 0x40;  // the last key that types text, and its qualifier
    UWORD lastQualifier_ = 0;
    LONG wantedWidth_ = 0;  // a screen size to ask for, or 0
    LONG wantedHeight_ = 0;
    std::vector<const Screen*> seen_;  // mutex_; written by the backend's thread
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeSdlBackend() {
    auto backend = std::make_unique<SdlBackend>();
    if (!backend->Start()) return nullptr;
    return backend;
}

}  // namespace host
