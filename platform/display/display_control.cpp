// Host-side control of the display: input injection, screen pictures and
// the busy pointer's state.
#include "display/display_control.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "intuition/intuition_platform.h"

namespace host {

// The event's time stamp stays zero, so QueueInputEvent stamps it with the current time. Events
// sent before the input task is ready are dropped there.
void InjectKey(UWORD rawCode, UWORD qualifier, bool release) {
    InputEvent e{};
    e.ie_Class = IECLASS_RAWKEY;
    e.ie_Code = static_cast<UWORD>(rawCode | (release ? IECODE_UP_PREFIX : 0));
    e.ie_Qualifier = qualifier;
    QueueInputEvent(e);
}

void InjectKeyStroke(UWORD rawCode, UWORD qualifier) {
    InjectKey(rawCode, qualifier, false);
    InjectKey(rawCode, qualifier, true);
}

namespace {

// The keys known by name; letters and digits go by their position on the
// keyboard.
const std::map<std::string, LONG>& NamedKeys() {
    // Names here must be lower case, because RawKeyByName lowers its argument before the lookup.
    // Code 0x00 is a real key, which is why failure is -1 and not 0.
    static const std::map<std::string, LONG> named = {
        {"space", 0x40},  {"backspace", 0x41}, {"tab", 0x42},      {"enter", 0x43},   {"return", 0x44},
        {"esc", 0x45},    {"escape", 0x45},    {"del", 0x46},      {"delete", 0x46},  {"up", 0x4C},
        {"down", 0x4D},   {"right", 0x4E},     {"left", 0x4F},     {"help", 0x5F},    {"lshift", 0x60},
        {"rshift", 0x61}, {"capslock", 0x62},  {"ctrl", 0x63},     {"control", 0x63}, {"lalt", 0x64},
        {"ralt", 0x65},   {"lamiga", 0x66},    {"ramiga", 0x67},   {"wheelup", 0x7A}, {"wheeldown", 0x7B},
        {"-", 0x0B},      {"=", 0x0C},         {"[", 0x1A},        {"]", 0x1B},       {";", 0x29},
        {"'", 0x2A},      {",", 0x38},         {".", 0x39},        {"/", 0x3A},       {"`", 0x00},
        {"\\", 0x0D},     {"pageup", 0x48},    {"pagedown", 0x49}, {"home", 0x70},    {"end", 0x71},
    };
    return named;
}

}  // namespace

LONG RawKeyByName(const std::string& name) {
    const std::map<std::string, LONG>& named = NamedKeys();
    // A bare "0x" is too short for this branch and ends as unknown; a lone "0" goes on to the
    // digit row below.
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        char* end = nullptr;
        long v = std::strtol(name.c_str() + 2, &end, 16);
        // Trailing characters make the name unknown, as do codes from 0x80 up: that bit is the
        // release prefix InjectKey adds.
        return (*end == 0 && v >= 0 && v < 0x80) ? v : -1;
    }
    std::string lower;
    // The cast matters: tolower is undefined for negative values, which a plain char above 0x7F
    // may have.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (auto it = named.find(lower); it != named.end()) return it->second;
    // "f10" gives 0x50 + 10 - 1 = 0x59. A lone "f" is left for the letter rows, and "f11" falls
    // through to -1.
    if (lower.size() >= 2 && lower[0] == 'f') {
        int n = std::atoi(lower.c_str() + 1);
        if (n >= 1 && n <= 10) return 0x50 + n - 1;
    }
    if (lower.size() != 1) return -1;
    static const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Each row's codes run on from its start: "e" is third in the second row, so 0x10 + 2 = 0x12,
    // and "0" ends the first at 0x0A.
    static const LONG starts[] = {0x01, 0x10, 0x20, 0x31};
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; rows[r][i] != 0; ++i) {
            if (rows[r][i] == lower[0]) return starts[r] + i;
        }
    }
    return -1;
}

std::string KeyNames() {
    std::string names;
    for (const auto& [name, code] : NamedKeys()) names += name + " ";
    return names + "a-z 0-9 f1-f10 0x00-0x7f";
}

void InjectMove(LONG x, LONG y, UWORD qualifier) {
    InjectButton(x, y, IECODE_NOBUTTON, qualifier);
}

void InjectButton(LONG x, LONG y, UWORD code, UWORD qualifier) {
    InputEvent e{};
    e.ie_Class = IECLASS_RAWMOUSE;
    e.ie_Code = code;
    e.ie_Qualifier = qualifier;
    e.ie_X = static_cast<WORD>(x);
    e.ie_Y = static_cast<WORD>(y);
    QueueInputEvent(e);
}

void InjectClick(LONG x, LONG y, UWORD qualifier) {
    InjectMove(x, y, qualifier);
    InjectButton(x, y, SELECTDOWN, qualifier);
    InjectButton(x, y, SELECTUP, qualifier);
}

void InjectDrag(LONG x0, LONG y0, LONG x1, LONG y1, UWORD qualifier) {
    InjectMove(x0, y0, qualifier);
    InjectButton(x0, y0, SELECTDOWN, qualifier);
    // The held-button qualifier marks these moves as a drag, and also makes QueueInputEvent keep
    // ticks wanted until the release. From (10,20) to (50,60) the middle stop is (30,40).
    InjectMove((x0 + x1) / 2, (y0 + y1) / 2, IEQUALIFIER_LEFTBUTTON | qualifier);
    InjectMove(x1, y1, IEQUALIFIER_LEFTBUTTON | qualifier);
    InjectButton(x1, y1, SELECTUP, qualifier);
}

// Returns an empty vector when there is no screen or no memory for the frame; width and height are
// then left unset.
std::vector<UBYTE> ComposeScreenPens(Screen* screen, UWORD* width, UWORD* height) {
    // ComposeScreenRGB calls this with the lock already held, so the mutex must let its holder
    // take it again.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (screen == nullptr) screen = intui::ScreensFrontToBack().empty() ? nullptr : intui::ScreensFrontToBack().front();
    if (screen == nullptr) return {};
    BitMap* frame =
        gfx::AllocBitMap(static_cast<ULONG>(screen->Width), static_cast<ULONG>(screen->Height), 8, BMF_CLEAR, nullptr);
    if (frame == nullptr) return {};
    intui::ComposeScreen(screen, frame);
    // Counts on one byte per pixel in the first plane and rows without padding. The copy has to
    // come before the frame is freed.
    std::vector<UBYTE> pens(frame->Planes[0], frame->Planes[0] + static_cast<size_t>(screen->Width) * screen->Height);
    gfx::FreeBitMap(frame);
    *width = static_cast<UWORD>(screen->Width);
    *height = static_cast<UWORD>(screen->Height);
    return pens;
}

std::vector<UBYTE> ComposeScreenRGB(Screen* screen, UWORD* width, UWORD* height) {
    // Held over both the composing and the palette lookup, so pens and colours belong to the same
    // moment.
    gfx::DisplayLock lock(gfx::DisplayMutex());
    if (screen == nullptr) screen = intui::ScreensFrontToBack().empty() ? nullptr : intui::ScreensFrontToBack().front();
    if (screen == nullptr) return {};
    std::vector<UBYTE> pens = ComposeScreenPens(screen, width, height);
    std::vector<UBYTE> rgb(pens.size() * 3);
    for (size_t i = 0; i < pens.size(); ++i) {
        const UBYTE* colour = intui::ScreenColour(screen, pens[i]);
        rgb[3 * i] = colour[0];
        rgb[3 * i + 1] = colour[1];
        rgb[3 * i + 2] = colour[2];
    }
    return rgb;
}

bool SaveScreenPicture(const char* path, Screen* screen) {
    UWORD w = 0, h = 0;
    // The display lock is released again on return, so writing the file holds up no drawing.
    std::vector<UBYTE> rgb = ComposeScreenRGB(screen, &w, &h);
    if (rgb.empty() || path == nullptr) return false;
    FILE* volatile f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back here, so an object with a destructor must not be created below
    // this point. The null test comes first because png_jmpbuf needs a valid png.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (UWORD y = 0; y < h; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * w * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a failed close counts as a failed picture.
    return std::fclose(f) == 0;
}

bool BusyPointerShown(Window* window) {
    gfx::DisplayLock lock(gfx::DisplayMutex());
    return window != nullptr && intui::PointerShownBusy(window);
}

}  // namespace host
