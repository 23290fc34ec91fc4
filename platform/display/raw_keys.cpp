// Host scancodes to raw key codes.
#include "display/raw_keys.h"

#include <SDL2/SDL_scancode.h>

namespace host {

// Two runs of keys are worked out by offset, the rest looked up in the table. The result is a bare
// press code; the SDL backend adds IECODE_UP_PREFIX for a release. Callers must test for a
// negative result before narrowing to UWORD, where -1 would turn into 0xFFFF; 0 is a real code,
// that of the grave key.
LONG RawKeyFromScancode(int sc) {
    // SDL numbers 1 to 9 in sequence, as the raw codes do: SDL_SCANCODE_5 is four past
    // SDL_SCANCODE_1 and gives 0x05.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 0x01 + (sc - SDL_SCANCODE_1);
    // F10 is eight past F2 and gives 0x59. F1 stays out of the range, which would make it 0x50
    // instead of the table's 0x5F.
    if (sc >= SDL_SCANCODE_F2 && sc <= SDL_SCANCODE_F10) return 0x51 + (sc - SDL_SCANCODE_F2);
    // Two scancodes may share a raw code, as both Ctrl keys do with 0x63, so a raw code doesn't
    // always lead back to one host key. Keypad digits have codes apart from the main row's: 1 is
    // 0x01 there, 0x1D on the keypad.
    static const struct {
        int scancode;
        LONG raw;
    } table[] = {
        {SDL_SCANCODE_GRAVE, 0x00},
        {SDL_SCANCODE_0, 0x0A},
        {SDL_SCANCODE_MINUS, 0x0B},
        {SDL_SCANCODE_EQUALS, 0x0C},
        {SDL_SCANCODE_BACKSLASH, 0x0D},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_E, 0x12},
        {SDL_SCANCODE_R, 0x13},
        {SDL_SCANCODE_T, 0x14},
        {SDL_SCANCODE_Y, 0x15},
        {SDL_SCANCODE_U, 0x16},
        {SDL_SCANCODE_I, 0x17},
        {SDL_SCANCODE_O, 0x18},
        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
        {SDL_SCANCODE_A, 0x20},
        {SDL_SCANCODE_S, 0x21},
        {SDL_SCANCODE_D, 0x22},
        {SDL_SCANCODE_F, 0x23},
        {SDL_SCANCODE_G, 0x24},
        {SDL_SCANCODE_H, 0x25},
        {SDL_SCANCODE_J, 0x26},
        {SDL_SCANCODE_K, 0x27},
        {SDL_SCANCODE_L, 0x28},
        {SDL_SCANCODE_SEMICOLON, 0x29},
        {SDL_SCANCODE_APOSTROPHE, 0x2A},
        {SDL_SCANCODE_NONUSHASH, 0x2B},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x30},
        {SDL_SCANCODE_Z, 0x31},
        {SDL_SCANCODE_X, 0x32},
        {SDL_SCANCODE_C, 0x33},
        {SDL_SCANCODE_V, 0x34},
        {SDL_SCANCODE_B, 0x35},
        {SDL_SCANCODE_N, 0x36},
        {SDL_SCANCODE_M, 0x37},
        {SDL_SCANCODE_COMMA, 0x38},
        {SDL_SCANCODE_PERIOD, 0x39},
        {SDL_SCANCODE_SLASH, 0x3A},
        {SDL_SCANCODE_SPACE, 0x40},
        {SDL_SCANCODE_BACKSPACE, 0x41},
        {SDL_SCANCODE_TAB, 0x42},
        {SDL_SCANCODE_KP_ENTER, 0x43},
        {SDL_SCANCODE_RETURN, 0x44},
        {SDL_SCANCODE_ESCAPE, 0x45},
        {SDL_SCANCODE_DELETE, 0x46},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_UP, 0x4C},
        {SDL_SCANCODE_DOWN, 0x4D},
        {SDL_SCANCODE_RIGHT, 0x4E},
        {SDL_SCANCODE_LEFT, 0x4F},
        {SDL_SCANCODE_F1, 0x5F},
        {SDL_SCANCODE_HELP, 0x5F},
        {SDL_SCANCODE_KP_0, 0x0F},
        {SDL_SCANCODE_KP_1, 0x1D},
        {SDL_SCANCODE_KP_2, 0x1E},
        {SDL_SCANCODE_KP_3, 0x1F},
        {SDL_SCANCODE_KP_4, 0x2D},
        {SDL_SCANCODE_KP_5, 0x2E},
        {SDL_SCANCODE_KP_6, 0x2F},
        {SDL_SCANCODE_KP_7, 0x3D},
        {SDL_SCANCODE_KP_8, 0x3E},
        {SDL_SCANCODE_KP_9, 0x3F},
        {SDL_SCANCODE_KP_PERIOD, 0x3C},
        {SDL_SCANCODE_KP_DIVIDE, 0x5C},
        {SDL_SCANCODE_KP_MULTIPLY, 0x5D},
        {SDL_SCANCODE_KP_PLUS, 0x5E},
        {SDL_SCANCODE_LSHIFT, 0x60},
        {SDL_SCANCODE_RSHIFT, 0x61},
        {SDL_SCANCODE_CAPSLOCK, 0x62},
        {SDL_SCANCODE_LCTRL, 0x63},
        {SDL_SCANCODE_RCTRL, 0x63},
        {SDL_SCANCODE_LALT, 0x64},
        {SDL_SCANCODE_RALT, 0x65},
        {SDL_SCANCODE_LGUI, 0x66},
        {SDL_SCANCODE_RGUI, 0x67},
        {SDL_SCANCODE_PAGEUP, 0x48},
        {SDL_SCANCODE_PAGEDOWN, 0x49},
        {SDL_SCANCODE_HOME, 0x70},
        {SDL_SCANCODE_END, 0x71},
    };
    // The first match wins, so a second row for the same scancode, or a row for a key of the two
    // ranges above, would have no effect.
    for (const auto& entry : table) {
        if (entry.scancode == sc) return entry.raw;
    }
    // F11 and F12, for example, end here; the SDL backend drops such keys.
    return -1;
}

}  // namespace host
