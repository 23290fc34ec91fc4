// Input events: what the keyboard and the mouse report, as raw key codes,
// button codes and qualifiers, on their way through the input handler
// chain to Intuition.
#pragma once

#include "platform/types.h"

struct InputEvent {
    struct InputEvent* ie_NextEvent;
    UBYTE ie_Class;
    UBYTE ie_SubClass;
    UWORD ie_Code;
    UWORD ie_Qualifier;
    union {
        struct {
            WORD ie_x;
            WORD ie_y;
        } ie_xy;
        APTR ie_addr;
    } ie_position;
    struct {
        ULONG Seconds;
        ULONG Microseconds;
    } ie_TimeStamp;
};

#define ie_X ie_position.ie_xy.ie_x
#define ie_Y ie_position.ie_xy.ie_y
#define ie_EventAddress ie_position.ie_addr

// Classes.
#define IECLASS_NULL 0x00
#define IECLASS_RAWKEY 0x01
#define IECLASS_RAWMOUSE 0x02
#define IECLASS_EVENT 0x03
#define IECLASS_POINTERPOS 0x04
#define IECLASS_TIMER 0x06
#define IECLASS_GADGETDOWN 0x07
#define IECLASS_GADGETUP 0x08
#define IECLASS_ACTIVEWINDOW 0x11
#define IECLASS_INACTIVEWINDOW 0x12
#define IECLASS_NEWPOINTERPOS 0x13

// Codes.
#define IECODE_UP_PREFIX 0x80
#define IECODE_KEY_CODE_FIRST 0x00
#define IECODE_KEY_CODE_LAST 0x77
#define IECODE_LBUTTON 0x68
#define IECODE_RBUTTON 0x69
#define IECODE_MBUTTON 0x6A
#define IECODE_NOBUTTON 0xFF

#define SELECTDOWN IECODE_LBUTTON
#define SELECTUP (IECODE_LBUTTON | IECODE_UP_PREFIX)
#define MENUDOWN IECODE_RBUTTON
#define MENUUP (IECODE_RBUTTON | IECODE_UP_PREFIX)
#define MIDDLEDOWN IECODE_MBUTTON
#define MIDDLEUP (IECODE_MBUTTON | IECODE_UP_PREFIX)

// Raw codes of the mouse wheel, reported as keys.
#define NM_WHEEL_UP 0x7A
#define NM_WHEEL_DOWN 0x7B

// Qualifiers.
#define IEQUALIFIER_LSHIFT 0x0001
#define IEQUALIFIER_RSHIFT 0x0002
#define IEQUALIFIER_CAPSLOCK 0x0004
#define IEQUALIFIER_CONTROL 0x0008
#define IEQUALIFIER_LALT 0x0010
#define IEQUALIFIER_RALT 0x0020
#define IEQUALIFIER_LCOMMAND 0x0040
#define IEQUALIFIER_RCOMMAND 0x0080
#define IEQUALIFIER_NUMERICPAD 0x0100
#define IEQUALIFIER_REPEAT 0x0200
#define IEQUALIFIER_INTERRUPT 0x0400
#define IEQUALIFIER_MULTIBROADCAST 0x0800
#define IEQUALIFIER_MIDBUTTON 0x1000
#define IEQUALIFIER_RBUTTON 0x2000
#define IEQUALIFIER_LEFTBUTTON 0x4000
#define IEQUALIFIER_RELATIVEMOUSE 0x8000
