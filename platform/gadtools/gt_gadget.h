// GadTools' inside: every gadget it makes is one custom gadget, a
// GTGadget, whose hook (in MutualExclude, as Intuition expects of custom
// gadgets) hands Intuition's methods to the functions of its kind. The
// record holds the state of every kind; each kind uses its own fields.
//
// Note: on the platform a GadTools gadget may be several Intuition
// gadgets (a list view with its scroller and arrows); here each is one,
// which draws and tracks its parts itself.
#pragma once

#include <string>

#include "graphics/gfx.h"
#include "intuition/intuition_platform.h"
#include "platform/gadtools.h"

namespace gadtools {

struct VisualInfo {
    Screen* screen;
    DrawInfo* drawInfo;
};

struct GTGadget;

// What a kind does with Intuition's methods. Any entry may be NULL.
struct KindOps {
    void (*render)(GTGadget* g, RastPort* rp, const DrawInfo* dri);
    // GM_GOACTIVE (first true) and GM_HANDLEINPUT; a GMR_ result.
    uintptr_t (*input)(GTGadget* g, gpInput* msg, bool first);
    void (*goInactive)(GTGadget* g);
    // One attribute; false when the kind does not know it.
    bool (*set)(GTGadget* g, const TagItem* tag);
    bool (*get)(GTGadget* g, Tag tag, uintptr_t* value);
    void (*finishSet)(GTGadget* g);  // after all attributes of one call
};

struct GTGadget {
    Gadget gadget;  // first: the record Intuition and the program see
    Hook hook;
    ULONG kind;
    const KindOps* ops;
    VisualInfo* visualInfo;
    TextFont* font;
    std::string label;  // without the underscore
    LONG keyIndex;      // the underlined character of label, -1 none
    ULONG placement;    // PLACETEXT_
    Window* window;     // the window it was last drawn in

    // BUTTON_KIND and CYCLE_KIND: the image that shows it normal or pressed
    APTR image;  // its look: a private image class, drawn normal or selected
    // CYCLE_KIND
    CONST_STRPTR* cycleLabels;
    LONG cycleCount, cycleActive;
    bool pressed;  // the pointer holds it down and is inside
    // LISTVIEW_KIND
    List* labels;  // NULL while detached
    LONG count;    // entries of labels, counted when they are attached
    LONG top;
    Node* topNode;
    LONG selected;  // -1 none
    bool showSelected, readOnly;
    Hook* callBack;
    WORD scrollWidth;
    LONG itemHeight;            // 0: the font's height
    LONG dragOffset;            // while the knob is dragged, the pointer's offset into it; -1 otherwise
    LONG wantTop, wantVisible;  // asked for in the current attribute call, -1 none
    bool relist;                // labels changed in the current attribute call
    LONG arrowHeld;             // -1 up, 1 down, 0 none
    // STRING_KIND and INTEGER_KIND
    std::string text;
    LONG maxChars;
    LONG cursor;
    ULONG justification;
    bool editing;
};

// A gadget made by GadTools, or NULL.
GTGadget* FromGadget(Gadget* g);

// Draws the gadget now in its last window (no-op without one).
void Redraw(GTGadget* g, Window* window);
// The parts every kind shares: the label outside the box, the ghost of a
// disabled gadget, underlined text.
void DrawOutsideLabel(GTGadget* g, RastPort* rp, const DrawInfo* dri);
void Ghost(RastPort* rp, const DrawInfo* dri, LONG x, LONG y, LONG w, LONG h);
void DrawKeyText(RastPort* rp, const std::string& text, LONG keyIndex, LONG x, LONG baseline);
inline UBYTE Pen(const DrawInfo* dri, ULONG which) {
    return static_cast<UBYTE>(dri->dri_Pens[which]);
}
inline bool Disabled(const GTGadget* g) {
    return (g->gadget.Flags & GFLG_DISABLED) != 0;
}
inline bool Inside(const GTGadget* g, WORD x, WORD y) {
    return x >= 0 && x < g->gadget.Width && y >= 0 && y < g->gadget.Height;
}

// The kinds (button_kind.cpp, cycle_kind.cpp, ...).
extern const KindOps buttonOps, cycleOps, listViewOps, stringOps, integerOps;
// Called once the record is filled from the NewGadget; false on failure.
bool InitFaceImage(GTGadget* g);
void FreeFaceImage(GTGadget* g);  // safe for every kind
void DrawCycleFace(GTGadget* g, RastPort* rp, const DrawInfo* dri, LONG x, LONG y, bool pressed);
void InitListView(GTGadget* g);
void InitTextField(GTGadget* g, const TagItem* tags);
// The list view under the window point (wheel scrolling), and one step.
GTGadget* ListViewAt(Window* w, LONG x, LONG y);
void ScrollListView(GTGadget* g, LONG rows, Window* w);

// The private image class of buttons and cycle gadgets (made with the library).
bool MakeFaceImageClass();
void FreeFaceImageClass();

}  // namespace gadtools
