// The US keymap over the raw codes the display produces (display/raw_keys.cpp):
// the main block, the numeric pad, and the keys that give control
// characters (Return, Backspace, Tab, Esc, Del). Cursor, function and
// qualifier keys give no character here.
//
// Note: the platform's keymap also gives escape sequences for cursor and
// function keys and knows dead keys; no caller here needs them.
#include "keymap/default_keymap.h"

#include "platform/inputevent.h"

namespace keymap {

namespace {

struct KeyChars {
    char plain, shifted;
};

// Raw codes 0x00 to 0x3F; 0 where the code is not a character key.
constexpr KeyChars mainBlock[0x40] = {
    {'`', '~'}, {'1', '!'}, {'2', '@'},  {'3', '#'},  {'4', '$'}, {'5', '%'},  {'6', '^'}, {'7', '&'},
    {'8', '*'}, {'9', '('}, {'0', ')'},  {'-', '_'},  {'=', '+'}, {'\\', '|'}, {0, 0},     {'0', '0'},
    {'q', 'Q'}, {'w', 'W'}, {'e', 'E'},  {'r', 'R'},  {'t', 'T'}, {'y', 'Y'},  {'u', 'U'}, {'i', 'I'},
    {'o', 'O'}, {'p', 'P'}, {'[', '{'},  {']', '}'},  {0, 0},     {'1', '1'},  {'2', '2'}, {'3', '3'},
    {'a', 'A'}, {'s', 'S'}, {'d', 'D'},  {'f', 'F'},  {'g', 'G'}, {'h', 'H'},  {'j', 'J'}, {'k', 'K'},
    {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'\\', '|'}, {0, 0},     {'4', '4'},  {'5', '5'}, {'6', '6'},
    {'<', '>'}, {'z', 'Z'}, {'x', 'X'},  {'c', 'C'},  {'v', 'V'}, {'b', 'B'},  {'n', 'N'}, {'m', 'M'},
    {',', '<'}, {'.', '>'}, {'/', '?'},  {0, 0},      {'.', '.'}, {'7', '7'},  {'8', '8'}, {'9', '9'},
};

char SpecialKey(UWORD code) {
    switch (code) {
        case 0x40:
            return ' ';
        case 0x41:
            return 8;  // Backspace
        case 0x42:
            return 9;  // Tab
        case 0x43:
            return 13;  // Enter on the pad
        case 0x44:
            return 13;  // Return
        case 0x45:
            return 27;  // Esc
        case 0x46:
            return 127;  // Del
        case 0x4A:
            return '-';
        case 0x5C:
            return '/';
        case 0x5D:
            return '*';
        case 0x5E:
            return '+';
        default:
            return 0;
    }
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z');
}

}  // namespace

LONG MapDefault(UWORD code, UWORD qualifier, STRPTR buffer, LONG length) {
    if (code & IECODE_UP_PREFIX) return 0;
    char c = 0;
    if (code < 0x40) {
        const KeyChars& k = mainBlock[code];
        bool shift = (qualifier & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) != 0;
        if ((qualifier & IEQUALIFIER_CAPSLOCK) && IsLetter(k.plain)) shift = !shift;
        c = shift ? k.shifted : k.plain;
    } else {
        c = SpecialKey(code);
    }
    if (c == 0) return 0;
    // Control with a letter gives its control code, as terminals do.
    if ((qualifier & IEQUALIFIER_CONTROL) && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c = c & 0x1F;
    if (length < 1 || buffer == nullptr) return -1;
    buffer[0] = c;
    return 1;
}

}  // namespace keymap
